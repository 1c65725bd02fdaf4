#pragma once
// The links between rows the interchange does not carry, told by the rows'
// columns (codes and IDs change through an import): a reversal and the
// movement it reverses, a carried reconciliation item and its source.
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "treasury/ExtraOrcamentaria.h"
#include "treasury/Transferencia.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

namespace tavrin::test {

// Every column of each row of `tabela` but those the receiving database
// gives (`fora`), keyed by `chave`.
inline QMap<qint64, QString> descricoesVinculo(db::Database& b, const QString& tabela, const QString& chave,
                                               const QStringList& fora)
{
    QMap<qint64, QString> r;
    db::Query q(b);
    q.setSql(QStringLiteral("select * from %1").arg(tabela));
    q.open();
    const auto colunas = q.columns();
    for (const auto& linha : q.rows()) {
        QStringList campos;
        qint64 id = 0;
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            const QString nome = colunas[i].name.toUpper();
            if (nome == chave)
                id = linha[i].asInteger();
            if (!fora.contains(nome) && nome != chave)
                // A null text comes back empty, a null amount as zero.
                campos << nome + u'=' +
                              (colunas[i].type == db::FieldType::Currency
                                   ? QString::number(linha[i].isNull() ? 0 : linha[i].asCurrency().raw())
                                   : linha[i].asString().trimmed());
        }
        r[id] = campos.join(u' ');
    }
    return r;
}

inline const QStringList& foraVinculoCaixa()
{
    static const QStringList fora = {QStringLiteral("CODIGO"), QStringLiteral("ID"), QStringLiteral("ESTORNO_ID"),
                                     QStringLiteral("DATACAD")};
    return fora;
}

inline QString descricaoCaixaVinculo(db::Database& b, qint64 id)
{
    return descricoesVinculo(b, QStringLiteral("TBCAIXA"), QStringLiteral("ID"), foraVinculoCaixa()).value(id);
}

// "<reversal> -> <reversed>" for every reversal ("-" when it names none),
// sorted; the rows told by their columns but those of `alemDe` too.
inline QStringList vinculosEstornos(db::Database& b, const QStringList& alemDe = {})
{
    const auto d = descricoesVinculo(b, QStringLiteral("TBCAIXA"), QStringLiteral("ID"), foraVinculoCaixa() + alemDe);
    QStringList r;
    db::Query q(b);
    q.setSql(QStringLiteral("select ID, ESTORNO_ID from TBCAIXA where TPLANCAMENTO = 2 or ESTORNO_ID is not null"));
    q.open();
    for (; !q.eof(); q.next())
        r << d.value(q.field(0).asInteger()) + QStringLiteral(" -> ") +
                 (q.field(1).isNull() ? QStringLiteral("-") : d.value(q.field(1).asInteger(), QStringLiteral("?")));
    r.sort();
    return r;
}

// What a year's reversals that name their movement cover, for a test of the
// links to check that its year holds the cases a fault in tying them again
// would show on: how many, in how many months, how many reverse a
// withholding (with the payment of the same commitment and parcel beside it
// as a wrong candidate), and how many reverse a movement of an earlier month
// (found among the rows of a month imported before).
struct PerfilEstornos {
    qint64 ligados = 0;
    qint64 meses = 0;
    qint64 deRetencao = 0;
    qint64 deMesAnterior = 0;
};

inline PerfilEstornos perfilEstornos(db::Database& b)
{
    db::Query q(b);
    q.setSql(QStringLiteral(R"(
select count(*), count(distinct r.MMAA), coalesce(sum(iif(o.RETENCAO = 'S', 1, 0)), 0),
       coalesce(sum(iif(o.MMAA <> r.MMAA, 1, 0)), 0)
  from TBCAIXA r join TBCAIXA o on o.ID = r.ESTORNO_ID)"));
    q.open();
    return {q.field(0).asInteger(), q.field(1).asInteger(), q.field(2).asInteger(), q.field(3).asInteger()};
}

inline std::string descricaoPerfilEstornos(const PerfilEstornos& p)
{
    return QStringLiteral("%1 estornos ligados, em %2 meses, %3 de retenção, %4 de movimento de mês anterior")
        .arg(p.ligados)
        .arg(p.meses)
        .arg(p.deRetencao)
        .arg(p.deMesAnterior)
        .toStdString();
}

// "<item> -> <source>" for every reconciliation item naming a source, sorted.
inline QStringList vinculosConciliacao(db::Database& b)
{
    const QStringList fora = {QStringLiteral("CODIGO_ORIGEM"), QStringLiteral("DATACAD")};
    const auto d = descricoesVinculo(b, QStringLiteral("TBCONCILIACAO"), QStringLiteral("CODIGO"), fora);
    QStringList r;
    db::Query q(b);
    q.setSql(QStringLiteral("select CODIGO, CODIGO_ORIGEM from TBCONCILIACAO where CODIGO_ORIGEM is not null"));
    q.open();
    for (; !q.eof(); q.next())
        r << d.value(q.field(0).asInteger()) + QStringLiteral(" -> ") +
                 d.value(q.field(1).asInteger(), QStringLiteral("?"));
    r.sort();
    return r;
}

// An extra-budget receipt or expense (EntradaReceitaExtra, EntradaDespesaExtra)
// and the work group of its account.
template <typename Entrada>
struct ExtraModelo {
    Entrada entrada;
    int grupo = 0;
};

// An entry on the accounts, fonte and creditor of the year's first of its side
// without retention on an account of a work group (a restos payment, of the
// same kind, is no extra-budget expense); none where the year has no such
// entry.
template <typename Entrada>
std::optional<ExtraModelo<Entrada>> extraModelo(db::Database& b)
{
    const int rd = std::is_same_v<Entrada, EntradaReceitaExtra> ? 1 : 2;
    db::Query modelo(b);
    modelo.setSql(QStringLiteral(R"(
select first 1 c.CHAVE, c.CODCONTA, c.TPPAGO, c.FORNECEDOR, p.GRUPO_CONTA from TBCAIXA c
  join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR join TBPCONTAS p on p.CODIGO = c.CODCONTA
 where c.OE = 2 and c.RD = :rd and c.RETENCAO = 'N' and c.TPLANCAMENTO = 1 and p.GRUPO_CONTA is not null
   and c.NEMP_RP is null
 order by c.ID)"));
    modelo.bind(QStringLiteral("rd"), rd);
    modelo.open();
    if (modelo.eof())
        return std::nullopt;
    ExtraModelo<Entrada> m;
    m.entrada.chave = modelo.field(0).asInt();
    m.entrada.conta = modelo.field(1).asInt();
    m.entrada.fonte = modelo.field(2).asString().trimmed();
    m.entrada.fornecedor = modelo.field(3).asString().trimmed();
    m.grupo = modelo.field(4).asInt();
    return m;
}

// A transfer between the accounts of the year's first, of its fonte, fonte
// detail and creditor (the first supplier where it names none), with the
// work group of its account; none where the year has no transfer.
struct TransferenciaModelo {
    Transferencia t;
    int grupo = 0;
};

inline std::optional<TransferenciaModelo> transferenciaModelo(db::Database& b)
{
    db::Query modelo(b);
    modelo.setSql(QStringLiteral(R"(
select first 1 c.CODCONTA, c.CHAVE, c.TPPAGO, c.DETALHE_FT, c.FORNECEDOR, p.TIPOCONTA, d.TIPOCONTA, p.GRUPO_CONTA
  from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA join TBPCONTAS d on d.CODIGO = c.CHAVE
 where c.RD = 3 and c.TPLANCAMENTO = 1 and p.GRUPO_CONTA is not null order by c.ID)"));
    modelo.open();
    if (modelo.eof())
        return std::nullopt;
    TransferenciaModelo m;
    Transferencia& t = m.t;
    t.codConta = modelo.field(0).asInt();
    t.chave = modelo.field(1).asInt();
    t.tipo = modelo.field(5).asString().trimmed() == u"1" && modelo.field(6).asString().trimmed() == u"1" ? 2 : 1;
    t.tpPago = modelo.field(2).asString().trimmed();
    t.detalheFt = modelo.field(3).isNull() ? QStringLiteral("0000") : modelo.field(3).asString().trimmed();
    t.fornecedor = modelo.field(4).asString().trimmed();
    m.grupo = modelo.field(7).asInt();
    modelo.close();
    if (t.fornecedor.isEmpty())
        t.fornecedor =
            b.value(QStringLiteral("select first 1 CPFCNPJ from TBFORNEC order by CODIGO")).asString().trimmed();
    return m;
}

// The session a window saves in: the work group of the bank account
// `conta`, whatever group an earlier test left the session in.
inline void sessaoNoGrupoDaConta(db::Database& b, int conta)
{
    ctx().GrupoTrabalho =
        b.value(QStringLiteral("select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"), {{QStringLiteral("c"), conta}})
            .asInt();
}

// `t` saved by the transfer window's function from a session of `grupo`:
// its code; 0, failing the test with the refusal, when refused.
inline int gravarTransferenciaTeste(db::Database& b, const Transferencia& t, const OperadorCaixa& op, int grupo)
{
    ctx().GrupoTrabalho = grupo;
    ScriptedInteraction ui;
    ui.yes();
    try {
        return gravarTransferencia(b, t, op, grupo);
    } catch (const RecusaCaixa& e) {
        ADD_FAILURE() << e.texto().toStdString();
        return 0;
    }
}

// Transfer `codigo` reversed on `data` (dd/mm/aaaa) by the window's function,
// from a session of its paying bank's group: the refusal shown, empty when
// it was reversed.
inline QString recusaEstornoTransferencia(db::Database& b, int codigo, const QString& data, const OperadorCaixa& op)
{
    sessaoNoGrupoDaConta(b, b.value(QStringLiteral("select first 1 CODCONTA from TBCAIXA where RD = 3 and CODIGO = :c"),
                                    {{QStringLiteral("c"), codigo}})
                                .asInt());
    ScriptedInteraction ui;
    ui.yes();
    try {
        estornarTransferencia(b, codigo, data, op);
        return {};
    } catch (const RecusaCaixa& e) {
        return e.texto();
    }
}

// The code of December's transfer of `cheque` dated `data`: an import gives
// the transfers new codes.
inline int transferenciaDeDezembro(db::Database& b, const QString& cheque, const QDate& data)
{
    return b
        .value(QStringLiteral("select CODIGO from TBCAIXA where RD = 3 and TPLANCAMENTO = 1 and MMAA = '122021' and "
                              "CHEQUE = :ch and DATAMOV = :d"),
               {{QStringLiteral("ch"), cheque}, {QStringLiteral("d"), data}})
        .asInt();
}

} // namespace tavrin::test
