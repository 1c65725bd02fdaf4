#pragma once
// The floors of the benchmarks read through the Firebird client alone:
// attaching with the configured user and fetching a select's rows.
#include "db/Database.h"
#include "db/Query.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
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

// A select as the program runs it: its ":name" markers turned into '?' and
// their values, in marker order, as texts (dates "yyyy-mm-dd"; nullopt:
// null) that the server converts to each parameter's own type, so the
// statement is prepared and planned as the program's.
struct SelectCru {
    std::string sql;
    std::vector<std::optional<std::string>> valores;
};

inline SelectCru selectCru(const QString& sql, const db::Params& params)
{
    QStringList nomes;
    SelectCru s{db::convertNamedParams(sql, &nomes).toStdString(), {}};
    for (const QString& nome : nomes) {
        const auto p = std::find_if(params.begin(), params.end(), [&](const auto& v) { return v.first == nome; });
        if (p == params.end() || p->second.isNull())
            s.valores.push_back(std::nullopt);
        else if (p->second.type() == db::Value::Type::Date)
            s.valores.push_back(p->second.asDate().toString(Qt::ISODate).toStdString());
        else
            s.valores.push_back(p->second.asString().toStdString());
    }
    return s;
}

// Every row of the select with its values; answers how many.
inline std::int64_t lerTudoCru(Firebird::IAttachment* att, Firebird::ThrowStatusWrapper& st,
                               Firebird::ITransaction* tra, const SelectCru& s)
{
    using namespace Firebird;
    if (s.valores.empty())
        return lerTudoCru(att, st, tra, s.sql.c_str());
    IStatement* stmt = att->prepare(&st, tra, 0, s.sql.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* pedida = stmt->getInputMetadata(&st);
    IMetadataBuilder* construtor = pedida->getBuilder(&st);
    for (unsigned i = 0; i < s.valores.size(); ++i) {
        construtor->setType(&st, i, SQL_VARYING + 1);
        construtor->setLength(&st, i, std::max<unsigned>(1, s.valores[i] ? unsigned(s.valores[i]->size()) : 1));
    }
    IMessageMetadata* entrada = construtor->getMetadata(&st);
    construtor->release();
    pedida->release();
    std::vector<unsigned char> valores(entrada->getMessageLength(&st));
    for (unsigned i = 0; i < s.valores.size(); ++i) {
        short* nulo = reinterpret_cast<short*>(valores.data() + entrada->getNullOffset(&st, i));
        *nulo = s.valores[i] ? 0 : -1;
        if (!s.valores[i])
            continue;
        unsigned char* v = valores.data() + entrada->getOffset(&st, i);
        const auto n = static_cast<unsigned short>(s.valores[i]->size());
        std::memcpy(v, &n, sizeof n);
        std::memcpy(v + sizeof n, s.valores[i]->data(), n);
    }
    IMessageMetadata* saida = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> linha(saida->getMessageLength(&st));
    IResultSet* rs = stmt->openCursor(&st, tra, entrada, valores.data(), saida, 0);
    std::int64_t n = 0;
    while (rs->fetchNext(&st, linha.data()) == IStatus::RESULT_OK)
        ++n;
    rs->close(&st);
    saida->release();
    entrada->release();
    stmt->free(&st);
    return n;
}

// The floor of selects with values: the time in ms of fetching them in one
// read-only transaction of the raw client, and how many rows they gave.
struct PisoCru {
    double ms = 0;
    std::int64_t linhas = 0;
};

inline PisoCru pisoCru(const QString& caminho, const std::vector<SelectCru>& selects)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = conectarCru(master, st, caminho);
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    PisoCru p;
    QElapsedTimer r;
    r.start();
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    for (const SelectCru& s : selects)
        p.linhas += lerTudoCru(att, st, tra, s);
    tra->commit(&st);
    p.ms = double(r.nsecsElapsed()) / 1e6;
    att->detach(&st);
    st.dispose();
    return p;
}

// The time in ms of the selects fetched in one read-only transaction of the
// raw client (the attach and detach not counted): a benchmark's floor.
inline double piso(const QString& caminho, const std::vector<std::string>& selects)
{
    std::vector<SelectCru> s;
    for (const std::string& sql : selects)
        s.push_back({sql, {}});
    return pisoCru(caminho, s).ms;
}

} // namespace tavrin::bench
