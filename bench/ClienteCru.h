#pragma once
// The floors of the benchmarks read through the Firebird client alone:
// attaching with the configured user and fetching a select's rows.
#include "db/Database.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::bench {

inline Firebird::IAttachment* conectarCru(Firebird::IMaster* master, Firebird::ThrowStatusWrapper& st,
                                          const QString& caminho)
{
    using namespace Firebird;
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, db::Database::defaultUser().toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, db::Database::defaultPassword().toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    IProvider* prov = master->getDispatcher();
    IAttachment* att =
        prov->attachDatabase(&st, caminho.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    prov->release();
    return att;
}

// Every row of the select fetched; answers how many.
inline std::int64_t lerTudoCru(Firebird::IAttachment* att, Firebird::ThrowStatusWrapper& st,
                               Firebird::ITransaction* tra, const char* sql)
{
    using namespace Firebird;
    IStatement* stmt = att->prepare(&st, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* saida = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> linha(saida->getMessageLength(&st));
    IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, saida, 0);
    std::int64_t n = 0;
    while (rs->fetchNext(&st, linha.data()) == IStatus::RESULT_OK)
        ++n;
    rs->close(&st);
    saida->release();
    stmt->free(&st);
    return n;
}

// The time in ms of the selects fetched in one read-only transaction of the
// raw client (the attach and detach not counted): a benchmark's floor.
inline double piso(const QString& caminho, const std::vector<std::string>& selects)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = conectarCru(master, st, caminho);
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    QElapsedTimer r;
    r.start();
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    for (const std::string& sql : selects)
        lerTudoCru(att, st, tra, sql.c_str());
    tra->commit(&st);
    const double t = double(r.nsecsElapsed()) / 1e6;
    att->detach(&st);
    st.dispose();
    return t;
}

} // namespace tavrin::bench
