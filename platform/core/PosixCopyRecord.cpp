#include "platform/core/PosixCopyRecord.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace {

constexpr qint64 BlockSize = 4096;
constexpr qsizetype BlockDigestSize = 8;
// Blake2b rather than SHA-256: a 20 MB ledger rewritten in place is digested in 31 ms, not 78.
constexpr auto DigestKind = QCryptographicHash::Blake2b_256;
const QByteArray RecordMark =
    QByteArrayLiteral("Obolmeter: Kopie beim Speichern an Ort und Stelle");
constexpr quint32 RecordVersion = 2;
// Without the digest of the new bytes past the old end, as a save cut off by an earlier version
// of the program left it.
constexpr quint32 FirstVersion = 1;

QByteArray digestOf(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, DigestKind);
}

QByteArray blockDigestOf(QByteArrayView block) {
    return digestOf(block).left(BlockDigestSize);
}

qint64 blocksOf(qint64 length) {
    return (length + BlockSize - 1) / BlockSize;
}

// Whether the file's bytes from `from` to `to` are the old ones, where the reserving of the new
// size has added zeros past their end.
bool holdsOld(const QByteArray& bytes, const QByteArray& old, qint64 from, qint64 to) {
    const qint64 inOld = qBound(from, qint64(old.size()), to);
    return std::equal(bytes.cbegin() + from, bytes.cbegin() + inOld, old.cbegin() + from) &&
           std::all_of(bytes.cbegin() + inOld, bytes.cbegin() + to, [](char c) { return c == 0; });
}

} // namespace

PosixCopyRecord::PosixCopyRecord(const QByteArray& old, const QByteArray& contents)
    : m_oldLength(old.size())
    , m_oldDigest(digestOf(old))
    , m_newLength(contents.size()) {
    m_newBlocks.reserve(blocksOf(contents.size()) * BlockDigestSize);
    for (qint64 from = 0; from < contents.size(); from += BlockSize) {
        m_newBlocks += blockDigestOf(
            QByteArrayView(contents).sliced(from, qMin(BlockSize, contents.size() - from)));
    }
    const qint64 oldEnd = old.size();
    const qint64 blockEnd = qMin((oldEnd / BlockSize + 1) * BlockSize, m_newLength);
    if (oldEnd % BlockSize != 0 && oldEnd < blockEnd) {
        m_newPastOldEnd = blockDigestOf(QByteArrayView(contents).sliced(oldEnd, blockEnd - oldEnd));
    }
}

std::optional<PosixCopyRecord> PosixCopyRecord::of(const QByteArray& bytes) {
    QDataStream in(bytes);
    QByteArray mark;
    quint32 version = 0;
    PosixCopyRecord record;
    in >> mark >> version >> record.m_oldLength >> record.m_oldDigest >> record.m_newLength >>
        record.m_newBlocks;
    if (version == RecordVersion) {
        in >> record.m_newPastOldEnd;
    }
    if (in.status() != QDataStream::Ok || mark != RecordMark ||
        (version != RecordVersion && version != FirstVersion) || record.m_oldLength < 0 ||
        record.m_newLength < 0 ||
        record.m_newBlocks.size() != blocksOf(record.m_newLength) * BlockDigestSize) {
        return std::nullopt;
    }
    return record;
}

QByteArray PosixCopyRecord::bytes() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << RecordMark << RecordVersion << m_oldLength << m_oldDigest << m_newLength << m_newBlocks
        << m_newPastOldEnd;
    return bytes;
}

bool PosixCopyRecord::describes(const QByteArray& old) const {
    return old.size() == m_oldLength && digestOf(old) == m_oldDigest;
}

PosixCopyRecord::Left PosixCopyRecord::judge(const QByteArray& bytes, const QByteArray& old) const {
    if (!describes(old)) {
        return Left::SomethingElse;
    }
    if (bytes == old) {
        return Left::WholeVersion;
    }
    const qint64 size = bytes.size();
    if (size != old.size() && size != m_newLength &&
        size != qMax<qint64>(old.size(), m_newLength)) {
        return Left::SomethingElse;
    }
    bool allNew = size == m_newLength;
    for (qint64 from = 0; from < size; from += BlockSize) {
        const qint64 to = qMin(from + BlockSize, size);
        const bool isNew = holdsNew(bytes, old, from, to);
        if (!isNew && !holdsOld(bytes, old, from, to) && !holdsOldThenNew(bytes, old, from, to)) {
            return Left::SomethingElse;
        }
        allNew = allNew && isNew;
    }
    return allNew ? Left::WholeVersion : Left::CutOff;
}

// The block from `from` to `to` the new one, followed by old bytes where the new ones end in it.
bool PosixCopyRecord::holdsNew(const QByteArray& bytes, const QByteArray& old, qint64 from,
                               qint64 to) const {
    const qint64 end = qMin(from + BlockSize, m_newLength);
    return from < end && to >= end &&
           blockDigestOf(QByteArrayView(bytes).sliced(from, end - from)) ==
               QByteArrayView(m_newBlocks)
                   .sliced(from / BlockSize * BlockDigestSize, BlockDigestSize) &&
           holdsOld(bytes, old, end, to);
}

// The block from `from` to `to` the one of the old end: the old bytes up to it, the new ones after.
bool PosixCopyRecord::holdsOldThenNew(const QByteArray& bytes, const QByteArray& old, qint64 from,
                                      qint64 to) const {
    const qint64 oldEnd = old.size();
    return !m_newPastOldEnd.isEmpty() && from < oldEnd && oldEnd < to &&
           to == qMin(from + BlockSize, m_newLength) &&
           std::equal(bytes.cbegin() + from, bytes.cbegin() + oldEnd, old.cbegin() + from) &&
           blockDigestOf(QByteArrayView(bytes).sliced(oldEnd, to - oldEnd)) == m_newPastOldEnd;
}
