#pragma once
// The floors of the benchmarks read through the Firebird client alone:
// attaching with the configured user and fetching a select's rows.
#include "db/Database.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QString>
#include <cstdint>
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

} // namespace tavrin::bench
