#pragma once

#include <QByteArray>

#include <optional>

// The record that waits beside the copy of an in-place save (PosixInPlaceCopy): what the save is
// about to write, so that what a save cut off can have left in the file is told apart from what
// another program wrote since. It holds the old bytes' length and digest and the new bytes' length
// and a digest of each of their blocks of 4 KiB, the pages in which a rewrite reaches the disk.
class PosixCopyRecord {
public:
    // What the file holds, judged by the copy of its old bytes and this record.
    enum class Left {
        WholeVersion,  // the old bytes or the new ones, whole: nothing to put back
        CutOff,        // each block the old one or the new one: the copy goes back
        SomethingElse, // another program's, which nothing may overwrite
    };

    // The record of a rewrite of `old` to `contents`.
    PosixCopyRecord(const QByteArray& old, const QByteArray& contents);
    // The record of those bytes; none where they are no whole record.
    static std::optional<PosixCopyRecord> of(const QByteArray& bytes);
    QByteArray bytes() const;

    // Whether the copy holds the old bytes the record names.
    bool describes(const QByteArray& old) const;
    // Each block the old one or the new one, as a crash leaves the pages written so far in any
    // order and a kill stops the writing between two of them; the size the old one, the new one
    // or the larger, which the reserving of the new size gives the file before it is written. The
    // block of the old end may also hold the new bytes after it, as a putting back of the old
    // bytes over longer new ones leaves it before the file is cut to their length.
    Left judge(const QByteArray& bytes, const QByteArray& old) const;

private:
    PosixCopyRecord() = default;

    bool holdsNew(const QByteArray& bytes, const QByteArray& old, qint64 from, qint64 to) const;
    bool holdsOldThenNew(const QByteArray& bytes, const QByteArray& old, qint64 from,
                         qint64 to) const;

    qint64 m_oldLength = 0;
    QByteArray m_oldDigest;
    qint64 m_newLength = 0;
    // A digest of each block of the new bytes, in their order.
    QByteArray m_newBlocks;
    // A digest of the new bytes from the old end to the end of its block, where they go past it;
    // empty where they do not, or the old end is a block's.
    QByteArray m_newPastOldEnd;
};
