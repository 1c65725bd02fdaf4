// The database layer measured against the Firebird client used directly, in
// one run, on an embedded database in a temporary folder:
//   1. inserting 100,000 rows: Database::execute in one transaction, and a
//      dataset's applyUpdates, against a raw loop over one prepared statement;
//   2. 10,000 sums: ScalarReader against one raw kept statement, and the
//      fetch of the 100,000 rows through db::Query against the raw client;
//   3. 100,000 locates on 100,000 rows through the dataset's index (and a
//      sample of scans, for comparison);
//   4. resident memory of a read-only 100,000-row dataset of 6 columns
//      against the size of the data itself (and the peak while opening:
//      the rows are never held twice);
//   5. deleting every row of a 100,000-row dataset one by one.
#include "ClienteCru.h"
#include "Medicao.h"
#include "core/Currency.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/ScalarReader.h"
#include "db/Script.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <malloc.h>
#include <unistd.h>

using namespace tavrin;
using namespace tavrin::db;
using namespace tavrin::bench;
using namespace Firebird;

namespace {

constexpr int kRows = 100000;
constexpr int kSums = 10000;

const char* kSchema = R"(
create table BENCH (ID integer not null primary key, CONTA varchar(20), UG char(2), DC smallint,
  VALOR numeric(15,2), DATA date);
create table BENCH_RAW (ID integer not null primary key, CONTA varchar(20), UG char(2), DC smallint,
  VALOR numeric(15,2), DATA date);
create table BENCH_DS (ID integer not null primary key, CONTA varchar(20), UG char(2), DC smallint,
  VALOR numeric(15,2), DATA date);
)";

QString conta(int i)
{
    return QStringLiteral("1.1.1.%1").arg(i % 5000, 5, 10, QLatin1Char('0'));
}
QString ug(int i)
{
    return i % 2 ? QStringLiteral("01") : QStringLiteral("02");
}
Currency valor(int i)
{
    return Currency::fromCents(std::int64_t(i) * 37 % 1000000);
}
QDate data(int i)
{
    return QDate(2021, 1, 1).addDays(i % 365);
}

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

long residentBytes()
{
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// An attachment through the client interface alone, as a program without our layer makes it.
IAttachment* rawAttach(IMaster* master, ThrowStatusWrapper& st, const QString& path)
{
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, Database::defaultUser().toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, Database::defaultPassword().toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IProvider* prov = master->getDispatcher();
    IAttachment* att =
        prov->attachDatabase(&st, path.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    prov->release(); // the attachment keeps what it needs
    return att;
}

// The raw Firebird loop: one prepared insert, one message filled per row.
double rawInsert(const QString& path)
{
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = rawAttach(master, st, path);

    QElapsedTimer timer;
    timer.start();
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_wait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    IStatement* stmt = att->prepare(&st, tra, 0, "insert into BENCH_RAW values (?, ?, ?, ?, ?, ?)", 3,
                                    IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getInputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st), 0);
    auto at = [&](unsigned i) { return buf.data() + meta->getOffset(&st, i); };
    for (unsigned i = 0; i < 6; ++i)
        std::memset(buf.data() + meta->getNullOffset(&st, i), 0, 2);
    for (int i = 0; i < kRows; ++i) {
        const std::int32_t id = i;
        std::memcpy(at(0), &id, 4);
        const QByteArray c = conta(i).toUtf8();
        const auto len = static_cast<unsigned short>(c.size());
        std::memcpy(at(1), &len, 2);
        std::memcpy(at(1) + 2, c.constData(), len);
        const QByteArray u = ug(i).toUtf8();
        std::memset(at(2), ' ', meta->getLength(&st, 2));
        std::memcpy(at(2), u.constData(), std::size_t(u.size()));
        const std::int16_t dc = std::int16_t(1 + i % 2);
        std::memcpy(at(3), &dc, 2);
        const std::int64_t v = valor(i).cents();
        std::memcpy(at(4), &v, 8);
        const QDate d = data(i);
        const ISC_DATE x =
            master->getUtilInterface()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
        std::memcpy(at(5), &x, sizeof x);
        stmt->execute(&st, tra, meta, buf.data(), nullptr, nullptr);
    }
    tra->commit(&st);
    const double s = seconds(timer);
    meta->release();
    stmt->free(&st);
    att->detach(&st);
    st.dispose();
    return s;
}

double layerInsert(Database& db)
{
    QElapsedTimer timer;
    timer.start();
    db.atomically([&](Transaction& t) {
        for (int i = 0; i < kRows; ++i)
            db.execute(QStringLiteral("insert into BENCH (ID, CONTA, UG, DC, VALOR, DATA)"
                                      " values (:id, :conta, :ug, :dc, :valor, :data)"),
                       {{"id", i},
                        {"conta", conta(i)},
                        {"ug", ug(i)},
                        {"dc", 1 + i % 2},
                        {"valor", valor(i)},
                        {"data", data(i)}},
                       &t);
    });
    return seconds(timer);
}

double datasetInsert(Database& db)
{
    QElapsedTimer timer;
    timer.start();
    Dataset ds(QStringLiteral("cdsBench"), &db, QStringLiteral("select * from BENCH_DS where 1 = 0"));
    ds.open();
    for (int i = 0; i < kRows; ++i) {
        ds.append();
        ds.setValue(QStringLiteral("ID"), i);
        ds.setValue(QStringLiteral("CONTA"), conta(i));
        ds.setValue(QStringLiteral("UG"), ug(i));
        ds.setValue(QStringLiteral("DC"), 1 + i % 2);
        ds.setValue(QStringLiteral("VALOR"), valor(i));
        ds.setValue(QStringLiteral("DATA"), data(i));
        ds.post();
    }
    ds.applyUpdates();
    return seconds(timer);
}

const char* kSoma = "select sum(VALOR) as soma_valor from BENCH where ID between ? and ?";

double rawSums(const QString& path, Currency* total)
{
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = rawAttach(master, st, path);

    QElapsedTimer timer;
    timer.start();
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_wait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    IStatement* stmt = att->prepare(&st, tra, 0, kSoma, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* in = stmt->getInputMetadata(&st);
    IMessageMetadata* out = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> inBuf(in->getMessageLength(&st), 0), outBuf(out->getMessageLength(&st), 0);
    std::int64_t sum = 0;
    for (int k = 0; k < kSums; ++k) {
        const std::int32_t a = (k * 10) % kRows, b = a + 9;
        std::memcpy(inBuf.data() + in->getOffset(&st, 0), &a, 4);
        std::memcpy(inBuf.data() + in->getOffset(&st, 1), &b, 4);
        IResultSet* rs = stmt->openCursor(&st, tra, in, inBuf.data(), out, 0);
        if (rs->fetchNext(&st, outBuf.data()) == IStatus::RESULT_OK) {
            short nul;
            std::memcpy(&nul, outBuf.data() + out->getNullOffset(&st, 0), 2);
            std::int64_t v = 0;
            if (!nul)
                std::memcpy(&v, outBuf.data() + out->getOffset(&st, 0), 8);
            sum += v;
        }
        rs->close(&st);
    }
    tra->commit(&st);
    const double s = seconds(timer);
    *total = Currency::fromCents(sum);
    in->release();
    out->release();
    stmt->free(&st);
    att->detach(&st);
    st.dispose();
    return s;
}

double layerSums(Database& db, Currency* total)
{
    QElapsedTimer timer;
    timer.start();
    ScalarReader leitor(db);
    const QString sql = QStringLiteral("select sum(VALOR) as soma_valor from BENCH where ID between :a and :b");
    Currency sum;
    for (int k = 0; k < kSums; ++k) {
        const int a = (k * 10) % kRows;
        sum += leitor.sum(sql, {{"a", a}, {"b", a + 9}});
    }
    *total = sum;
    return seconds(timer);
}

// Length of the output message of the dataset's select (what a raw client
// loop receives per row).
long rowMessageLength(Database& db)
{
    Query q(db);
    q.setSql(QStringLiteral("select ID, CONTA, UG, DC, VALOR, DATA from BENCH where 1 = 0"));
    q.open();
    long n = 0;
    for (const Column& c : q.columns()) {
        switch (c.type) {
        case FieldType::String:
            n += 2 + 4 * c.length;
            break; // UTF8: four bytes a character
        case FieldType::FixedChar:
            n += 4 * c.length;
            break;
        case FieldType::SmallInt:
            n += 2;
            break;
        case FieldType::Integer:
        case FieldType::Date:
            n += 4;
            break;
        default:
            n += 8;
            break;
        }
        n += 2; // the null flag
    }
    return n;
}

void line(const char* what, double ours, double theirs, const char* target)
{
    std::printf("%-58s %8.3f s  %8.3f s  ratio %5.2f  (%s)\n", what, ours, theirs, ours / theirs, target);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/bench.fdb");
    Database db;
    db.create(path, 16384);
    runScript(db, QString::fromUtf8(kSchema));
    std::printf("TAVRIN database layer benchmark: %d rows, embedded Firebird, %s\n\n", kRows, qPrintable(path));
    std::printf("%-58s %10s  %10s\n", "", "layer", "raw client");

    // 1. Inserts: the best of three rounds, the contenders taking turns (the
    // machine may be shared).
    double raw = 1e9, layer = 1e9, dataset = 1e9;
    for (int round = 0; round < 3; ++round) {
        if (round > 0)
            for (const char* t : {"BENCH", "BENCH_RAW", "BENCH_DS"})
                db.execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        raw = std::min(raw, rawInsert(path));
        layer = std::min(layer, layerInsert(db));
        dataset = std::min(dataset, datasetInsert(db));
    }
    line("insert 100,000 rows: Database::execute vs raw loop", layer, raw, "target within 1.5x");
    line("insert 100,000 rows: Dataset append + applyUpdates vs raw loop", dataset, raw, "for comparison");

    // 2. Sums.
    Currency rawTotal, layerTotal;
    double rawSum = 1e9, layerSum = 1e9;
    for (int round = 0; round < 3; ++round) {
        rawSum = std::min(rawSum, rawSums(path, &rawTotal));
        layerSum = std::min(layerSum, layerSums(db, &layerTotal));
    }
    line("10,000 sums: ScalarReader vs one raw kept statement", layerSum, rawSum, "target within 1.5x");
    if (rawTotal != layerTotal)
        std::printf("  !! totals differ: %s vs %s\n", qPrintable(layerTotal.format()), qPrintable(rawTotal.format()));

    // Fetching the 100,000 rows of 6 columns: db::Query (every value decoded
    // into the rows it keeps) against the raw client fetching the same select
    // in a transaction of its own, as the query runs in one.
    const char* kTodas = "select ID, CONTA, UG, DC, VALOR, DATA from BENCH";
    double rawFetch = 1e9, layerFetch = 1e9;
    for (int round = 0; round < 5; ++round) {
        rawFetch = std::min(rawFetch, piso(path, {kTodas}) / 1000);
        QElapsedTimer t;
        t.start();
        Query q(db);
        q.setSql(QString::fromLatin1(kTodas));
        q.open();
        layerFetch = std::min(layerFetch, seconds(t));
    }
    line("fetch 100,000 rows: db::Query::open vs raw client", layerFetch, rawFetch, "target within 1.3x");

    // 3 and 4. A read-only dataset of 6 columns: memory, then locates.
    malloc_trim(0);
    const long before = residentBytes();
    Dataset ds(QStringLiteral("cdsBench"), &db, QStringLiteral("select ID, CONTA, UG, DC, VALOR, DATA from BENCH"));
    ds.setReadOnly(true);
    QElapsedTimer timer;
    zerarPico();
    timer.start();
    ds.open();
    const double openTime = seconds(timer);
    const long peak = picoKiB() * 1024;
    malloc_trim(0);
    const long after = residentBytes();
    // The data itself: 4 (integer) + text bytes + 2 (char(2)) + 2 (smallint) + 8 (numeric) + 4 (date);
    // and the rows as the client library hands them over (its output message, per row).
    long dataBytes = 0;
    for (int i = 0; i < kRows; ++i)
        dataBytes += 4 + conta(i).toUtf8().size() + 2 + 2 + 8 + 4;
    const long messageBytes = long(kRows) * rowMessageLength(db);
    const double used = double(after - before);
    std::printf("\nread-only dataset of %d rows x 6 columns: opened in %.3f s\n", ds.recordCount(), openTime);
    std::printf("  resident memory %.1f MB; at most %.1f MB more than before while opening\n", used / 1e6,
                double(peak - before) / 1e6);
    std::printf("  against the values' own bytes (%.1f MB): ratio %.2f (target within 3x)\n", double(dataBytes) / 1e6,
                used / double(dataBytes));
    std::printf("  against the rows as fetched (%.1f MB): ratio %.2f\n", double(messageBytes) / 1e6,
                used / double(messageBytes));

    timer.restart();
    int found = 0;
    for (int k = 0; k < kRows; ++k)
        found += ds.locate(QStringLiteral("ID"), {(k * 7919) % kRows}) ? 1 : 0;
    const double indexed = seconds(timer);
    timer.restart();
    for (int k = 0; k < kRows; ++k)
        found += ds.locate(QStringLiteral("CONTA;UG"), {conta(k), ug(k)}) ? 1 : 0;
    const double indexed2 = seconds(timer);
    std::printf("  100,000 locates by ID through the index: %.3f s (target under 1 s); found %d\n", indexed, found);
    std::printf("  100,000 locates by CONTA;UG through the index: %.3f s\n", indexed2);
    // A scan, as every locate was before the index: a sample, scaled up.
    Dataset small(QStringLiteral("cdsScan"), &db, QStringLiteral("select ID, CONTA, UG, DC, VALOR, DATA from BENCH"));
    small.open();
    timer.restart();
    for (int k = 0; k < 200; ++k)
        small.locate(QStringLiteral("VALOR;ID"), {valor((k * 7919) % kRows), (k * 7919) % kRows}, false, true);
    const double scan = seconds(timer) * (kRows / 200.0);
    std::printf("  100,000 locates by scanning (projected from 200): %.1f s; index %.0fx faster\n", scan,
                scan / indexed);

    // 5. Deleting every row one by one, and appending them again.
    const int rowsBefore = small.recordCount();
    timer.restart();
    small.first();
    while (!small.isEmpty())
        small.deleteRecord();
    const double deleting = seconds(timer);
    timer.restart();
    for (int i = 0; i < kRows; ++i) {
        small.insert();
        small.setValue(QStringLiteral("ID"), i);
        small.post();
    }
    const double inserting = seconds(timer);
    std::printf(
        "\ndataset of %d rows: delete every row from the first %.3f s; insert %d rows one before the other %.3f s\n",
        rowsBefore, deleting, small.recordCount(), inserting);
    return 0;
}
