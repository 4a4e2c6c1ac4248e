/*
 * Checks how PosixCopyRecord judges the bytes found in a file when a save of new contents over old
 * ones may have been cut off. A table test hands in old bytes, new bytes and a found file and
 * expects one of three answers; a second test turns a record into bytes and back and judges with
 * the result. Both build their contents from lettered blocks of 4096 bytes, so that a mixture of
 * old and new can be written as a short word.
 */
#include "platform/core/PosixCopyRecord.h"

#include <QTest>

using Left = PosixCopyRecord::Left;
Q_DECLARE_METATYPE(Left)

namespace {

constexpr qsizetype Block = 4096;

// Blocks of one letter each: "ab" is a block of 'a's and one of 'b's.
QByteArray blocks(const char* letters, qsizetype tail = Block) {
    QByteArray bytes;
    const qsizetype count = qsizetype(qstrlen(letters));
    for (qsizetype block = 0; block < count; ++block) {
        // Only the last block takes the tail's length: blocks("oooo", 100) has 3 * 4096 + 100 =
        // 12388 bytes.
        bytes += QByteArray(block + 1 == count ? tail : Block, letters[block]);
    }
    return bytes;
}

} // namespace

class TestCopyRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tellsWhatASaveCutOffCanHaveLeft_data();
    void tellsWhatASaveCutOffCanHaveLeft();
    void readsBackWhatItWrites();
};

void TestCopyRecord::tellsWhatASaveCutOffCanHaveLeft_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Left>("left");

    // 12388 old bytes stand against 20490 new ones. Neither size ends on a block boundary, so in a
    // longer file the block at 12288 holds the last 100 old bytes and whatever follows them.
    const QByteArray old = blocks("oooo", 100);
    const QByteArray newer = blocks("nnnnnn", 10);
    QTest::newRow("the old bytes") << old << newer << old << Left::WholeVersion;
    QTest::newRow("the new bytes") << old << newer << newer << Left::WholeVersion;
    QTest::newRow("the first blocks written, the file not yet cut")
        << old << newer << blocks("nnoo", 100) << Left::CutOff;
    QTest::newRow("the new size reserved, nothing written")
        << old << newer << old + QByteArray(newer.size() - old.size(), '\0') << Left::CutOff;
    QTest::newRow("written past the old end into the reserved room")
        << old << newer << blocks("nnnnn") + QByteArray(10, '\0') << Left::CutOff;
    // Blocks 0 and 2 become new, block 1 stays old, and block 3 keeps 100 old bytes with reserved
    // zeros behind them.
    QByteArray mixed = old + QByteArray(newer.size() - old.size(), '\0');
    mixed.replace(0, Block, newer.left(Block))
        .replace(2 * Block, Block, newer.mid(2 * Block, Block));
    QTest::newRow("blocks in any order, as a crash leaves them")
        << old << newer << mixed << Left::CutOff;
    const QByteArray shorter = blocks("ss", 7);
    QTest::newRow("a shorter version written over the start, the file not yet cut")
        << old << shorter << shorter + old.mid(shorter.size()) << Left::CutOff;
    QTest::newRow("the old bytes put back over longer new ones, the file not yet cut")
        << old << newer << old + newer.mid(old.size()) << Left::CutOff;
    QTest::newRow("the old bytes followed by others than the new ones")
        << old << newer << old + QByteArray(newer.size() - old.size(), 'x') << Left::SomethingElse;
    // The size of 12388 fits, so the third block alone rules the file out.
    QTest::newRow("a block neither, of the old size")
        << old << newer << blocks("noxo", 100) << Left::SomethingElse;
    QTest::newRow("another program's bytes of the old size, in a single block")
        << QByteArray("30000\r\n") << QByteArray(8192, 'x') << QByteArray("45000\r\n")
        << Left::SomethingElse;
    // 12387 bytes are neither the old 12388 nor the new 20490, though each block holds only old or
    // new letters.
    QTest::newRow("a size the save cannot give")
        << old << newer << blocks("nnoo", 99) << Left::SomethingElse;
    QTest::newRow("the new bytes but for the last one")
        << old << newer << newer.chopped(1) + 'x' << Left::SomethingElse;
}

void TestCopyRecord::tellsWhatASaveCutOffCanHaveLeft() {
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, contents);
    QFETCH(QByteArray, file);
    QFETCH(Left, left);
    QCOMPARE(PosixCopyRecord(old, contents).judge(file, old), left);
}

// What is read back is what was written; a copy that is not the one recorded, or bytes that are
// no whole record, judge nothing.
void TestCopyRecord::readsBackWhatItWrites() {
    const QByteArray old = blocks("oo", 5);
    const QByteArray newer = blocks("nnn", 3);
    const QByteArray bytes = PosixCopyRecord(old, newer).bytes();
    const std::optional<PosixCopyRecord> record = PosixCopyRecord::of(bytes);
    QVERIFY(record);
    QVERIFY(record->describes(old));
    QCOMPARE(record->judge(blocks("no", 5), old), Left::CutOff);
    QCOMPARE(record->judge(old + newer.mid(old.size()), old), Left::CutOff);
    QVERIFY(!record->describes(blocks("ox", 5)));
    // The same file was judged CutOff above; only the copy handed in differs from the one
    // recorded.
    QCOMPARE(record->judge(blocks("no", 5), blocks("ox", 5)), Left::SomethingElse);
    QVERIFY(!PosixCopyRecord::of(bytes.chopped(1)));
    // Both words have five letters, so the length stays right and only the content gives the
    // change away.
    QVERIFY(!PosixCopyRecord::of(QByteArray(bytes).replace("Kopie", "Kiste")));
}

QTEST_GUILESS_MAIN(TestCopyRecord)
#include "tst_copyrecord.moc"
