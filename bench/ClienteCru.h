#pragma once
// The floors of the benchmarks read through the Firebird client alone:
// attaching with the configured user and fetching a select's rows.
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/StatementObserver.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDataStream>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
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

// A value as the text the server reads back into the parameter's type.
inline std::optional<std::string> textoCru(const db::Value& v)
{
    using T = db::Value::Type;
    switch (v.type()) {
    case T::Null:
        return std::nullopt;
    case T::Money:
        return v.asCurrency().toPlainString(4).toStdString();
    case T::Date:
        return v.asDate().toString(Qt::ISODate).toStdString();
    case T::DateTime:
        return v.asDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
    case T::Time:
        return v.asTime().toString(QStringLiteral("HH:mm:ss.zzz")).toStdString();
    case T::Boolean:
        return v.asBool() ? "TRUE" : "FALSE";
    case T::Bytes:
        return v.asBytes().toStdString();
    default:
        return v.asString().toStdString();
    }
}

inline SelectCru selectCru(const QString& sql, const db::Params& params)
{
    QStringList nomes;
    SelectCru s{db::convertNamedParams(sql, &nomes).toStdString(), {}};
    for (const QString& nome : nomes) {
        const auto p = std::find_if(params.begin(), params.end(), [&](const auto& v) { return v.first == nome; });
        s.valores.push_back(p == params.end() ? std::nullopt : textoCru(p->second));
    }
    return s;
}

// The statements a run sends through `banco` while this lives, as the raw
// client sends them: the floor of that run is the same statements read (or
// executed) by the bare client.
class SentencasGravadas {
public:
    // `todas`: every statement; otherwise the selects alone.
    explicit SentencasGravadas(db::Database& banco, bool todas = false) : banco_(banco)
    {
        db::setStatementObserver(banco, [this, todas](const QString& texto, const std::vector<db::Value>& valores) {
            if (!todas && !texto.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive) &&
                !texto.trimmed().startsWith(QLatin1String("with"), Qt::CaseInsensitive))
                return;
            SelectCru s{texto.toStdString(), {}};
            for (const db::Value& v : valores)
                s.valores.push_back(textoCru(v));
            sentencas_.push_back(std::move(s));
        });
    }
    ~SentencasGravadas() { parar(); }
    SentencasGravadas(const SentencasGravadas&) = delete;
    SentencasGravadas& operator=(const SentencasGravadas&) = delete;
    void parar() { db::setStatementObserver(banco_, {}); }
    const std::vector<SelectCru>& sentencas() const { return sentencas_; }

private:
    db::Database& banco_;
    std::vector<SelectCru> sentencas_;
};

// Like SentencasGravadas, for a run of millions of statements (a journal
// rebuild): each text kept once, the statements and their values written
// to the file `arquivo` as they come, for pisoCruArquivo.
class SentencasEmArquivo {
public:
    SentencasEmArquivo(db::Database& banco, const QString& arquivo) : banco_(banco), arquivo_(arquivo)
    {
        if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write " + arquivo.toStdString());
        saida_.setDevice(&arquivo_);
        db::setStatementObserver(banco, [this](const QString& texto, const std::vector<db::Value>& valores) {
            auto [t, novo] = textos_.try_emplace(texto, int(textos_.size()));
            if (novo)
                saida_ << quint8('T') << qint32(t->second) << texto.toUtf8();
            saida_ << quint8('S') << qint32(t->second) << qint32(valores.size());
            for (const db::Value& v : valores) {
                const std::optional<std::string> cru = textoCru(v);
                saida_ << quint8(cru ? 1 : 0);
                if (cru)
                    saida_ << QByteArray::fromStdString(*cru);
            }
            ++quantas_;
        });
    }
    ~SentencasEmArquivo() { parar(); }
    SentencasEmArquivo(const SentencasEmArquivo&) = delete;
    SentencasEmArquivo& operator=(const SentencasEmArquivo&) = delete;
    void parar()
    {
        db::setStatementObserver(banco_, {});
        arquivo_.close();
    }
    long long quantas() const { return quantas_; }

private:
    db::Database& banco_;
    QFile arquivo_;
    QDataStream saida_;
    std::map<QString, int> textos_;
    long long quantas_ = 0;
};

// Every row of the select with its values (or the command run, its
// returned row read); answers how many rows. `stmt` is prepared on `s.sql`.
inline std::int64_t executarCru(Firebird::IStatement* stmt, Firebird::ThrowStatusWrapper& st,
                                Firebird::ITransaction* tra, const SelectCru& s)
{
    using namespace Firebird;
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
    std::int64_t n = 0;
    const unsigned tipo = stmt->getType(&st);
    if (tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd) {
        IResultSet* rs = stmt->openCursor(&st, tra, entrada, valores.data(), saida, 0);
        while (rs->fetchNext(&st, linha.data()) == IStatus::RESULT_OK)
            ++n;
        rs->close(&st);
    } else {
        const bool devolve = saida->getCount(&st) > 0;
        stmt->execute(&st, tra, entrada, valores.data(), devolve ? saida : nullptr, devolve ? linha.data() : nullptr);
        n = std::int64_t(stmt->getAffectedRecords(&st));
    }
    saida->release();
    entrada->release();
    return n;
}

// Every row of the select with its values; answers how many.
inline std::int64_t lerTudoCru(Firebird::IAttachment* att, Firebird::ThrowStatusWrapper& st,
                               Firebird::ITransaction* tra, const SelectCru& s)
{
    using namespace Firebird;
    if (s.valores.empty())
        return lerTudoCru(att, st, tra, s.sql.c_str());
    IStatement* stmt = att->prepare(&st, tra, 0, s.sql.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    const std::int64_t n = executarCru(stmt, st, tra, s);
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

// The floor of a run that writes: its statements, each prepared once, run
// by the raw client in one read-write transaction rolled back at the end;
// the time in ms and the rows read or touched.
inline PisoCru pisoCruEscrita(const QString& caminho, const std::vector<SelectCru>& sentencas)
{
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = conectarCru(master, st, caminho);
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_wait};
    PisoCru p;
    QElapsedTimer r;
    r.start();
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    std::map<std::string, IStatement*> preparadas;
    for (const SelectCru& s : sentencas) {
        IStatement*& stmt = preparadas[s.sql];
        if (!stmt)
            stmt = att->prepare(&st, tra, 0, s.sql.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        p.linhas += executarCru(stmt, st, tra, s);
    }
    for (auto& [texto, stmt] : preparadas)
        stmt->free(&st);
    tra->rollback(&st);
    p.ms = double(r.nsecsElapsed()) / 1e6;
    att->detach(&st);
    st.dispose();
    return p;
}

// The floor of a run recorded by SentencasEmArquivo, read back from its
// file as the raw client runs it: every statement (`soSelects`: the selects
// alone, in a read-only transaction), each text prepared once, in one
// transaction rolled back at the end; the time in ms, the statements run and
// the rows read or touched.
struct PisoArquivo {
    double ms = 0;
    long long sentencas = 0, linhas = 0;
};
inline PisoArquivo pisoCruArquivo(const QString& caminho, const QString& arquivo, bool soSelects)
{
    using namespace Firebird;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + arquivo.toStdString());
    QDataStream entrada(&f);
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = conectarCru(master, st, caminho);
    const unsigned char leitura[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    const unsigned char escrita[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_wait};
    PisoArquivo p;
    struct Texto {
        std::string sql;
        bool select = false;
    };
    std::map<int, Texto> textos;
    std::map<int, IStatement*> preparadas;
    QElapsedTimer r;
    r.start();
    ITransaction* tra = soSelects ? att->startTransaction(&st, sizeof leitura, leitura)
                                  : att->startTransaction(&st, sizeof escrita, escrita);
    SelectCru s;
    while (!entrada.atEnd()) {
        quint8 tipo = 0;
        qint32 id = 0;
        entrada >> tipo >> id;
        if (tipo == 'T') {
            QByteArray texto;
            entrada >> texto;
            const QString t = QString::fromUtf8(texto).trimmed();
            textos[id] = {texto.toStdString(), t.startsWith(QLatin1String("select"), Qt::CaseInsensitive) ||
                                                   t.startsWith(QLatin1String("with"), Qt::CaseInsensitive)};
            continue;
        }
        qint32 n = 0;
        entrada >> n;
        s.valores.assign(std::size_t(n), std::nullopt);
        for (auto& v : s.valores) {
            quint8 tem = 0;
            entrada >> tem;
            if (tem) {
                QByteArray b;
                entrada >> b;
                v = b.toStdString();
            }
        }
        const Texto& texto = textos[id];
        if (soSelects && !texto.select)
            continue;
        IStatement*& stmt = preparadas[id];
        if (!stmt)
            stmt = att->prepare(&st, tra, 0, texto.sql.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
        p.linhas += executarCru(stmt, st, tra, s);
        ++p.sentencas;
    }
    for (auto& [id, stmt] : preparadas)
        stmt->free(&st);
    if (soSelects)
        tra->commit(&st);
    else
        tra->rollback(&st);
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
