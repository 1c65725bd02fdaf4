/*
 * Saves the budget year and period and, on request, fills that year from the one before. The
 * screen's entry point asks for confirmation, checks the year, stores it, takes the backup and
 * then calls the transfer, which can also be called alone. Inside one transaction the transfer
 * shifts the revenue history, empties the target year, gathers the old rows in maps keyed by their
 * new classification and inserts one row per key. The maps are what let old rows whose sources
 * become equal after recoding end as one summed row. Rows that cannot be carried are collected as
 * text in the result, which the entry point shows at the end.
 */
#include "planning/TransferenciaLOA.h"

#include "core/ConversaoFontes2022.h"
#include "core/Currency.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "planning/CompetenciaPPA.h"

#include <QDate>

#include <array>
#include <map>

namespace tavrin {

namespace {

const QString kSqlCompetenciaLOA = QStringLiteral(R"(select ANOLOA, PERIODOLOA from TBNOTAS)");

// There is no where clause, so every row of TBNOTAS takes the values; with an empty table nothing
// is stored and lerCompetenciaLOA keeps returning empty texts.
const QString kSqlGravarCompetencia = QStringLiteral(R"(update TBNOTAS set ANOLOA = :ano, PERIODOLOA = :periodo)");

// Each statement reads the column the one before has not overwritten yet;
// VL_ANO05 stays and the oldest year in VL_ANO04 is lost.
constexpr std::array<const char*, 6> kSqlDeslocarHistorico{
    "update TBRECEITAANTLOA set VL_ANO04 = VL_ANO03",  "update TBRECEITAANTLOA set VL_ANO03 = VL_ANO02",
    "update TBRECEITAANTLOA set VL_ANO02 = VL_ANO01",  "update TBRECEITAANTLOA set VL_ANO01 = VL_LEI",
    "update TBRECEITAANTLOA set VL_LEI = VL_PROPOSTA", "update TBRECEITAANTLOA set VL_PROPOSTA = 0.00",
};
const QString kSqlApagarReceitas = QStringLiteral(R"(delete from TBLOARECEITA where ANOLOA = :ano)");
const QString kSqlApagarDotacoes = QStringLiteral(R"(delete from TBLOADESPESAS where ANOLOA = :ano)");

// Columns are read by position: 0 is CONTROLE, 1 to 7 the classification, 8 to 10 OV, FS and
// ESPECIALIDADE, 11 the proposal. A column added in the middle shifts every index in the transfer.
// The order also decides which row comes first when several meet under one key.
const QString kSqlDotacoesAnteriores = QStringLiteral(R"(
select CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, OV, FS, ESPECIALIDADE, VL_PROPOSTA
  from TBLOADESPESAS
 where ANOLOA = :ano
 order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");
const QString kSqlReceitasAnteriores = QStringLiteral(R"(
select CODIGO, UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC, VL_PROPOSTA
  from TBLOARECEITA
 where ANOLOA = :ano
 order by CODIGO, UND_GESTORA, FONTE, TIPO_LANC)");
// Credits add and annulments subtract; a decree without a kind counts for nothing.
const QString kSqlDecretosTransferencia = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE,
       sum(case when TIPO = 'A' then -VALOR else VALOR end)
  from TBDECRETO
 where TIPO is not null
 group by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");
// The signs are set per kind: 'S' adds and 'A' subtracts, so 300.00 of 'S' and 100.00 of 'A' under
// one classification give 200.00. The sum must stay in column 7, after the seven classification
// columns, as in the decree query, because one function reads both.
const QString kSqlRemanejamentosTransferencia = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE,
       sum(case when TIPO = 'S' then VALOR else -VALOR end)
  from TBREMANEJAMENTO
 where TIPO in ('S', 'A')
 group by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");

const QString kSqlInserirDotacao = QStringLiteral(R"(
insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, OV, FS, ESPECIALIDADE,
                           ANOLOA, VL_PROPOSTA, DATALAN, DATACAD, OPERADOR)
values (:controle, :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, :fonte, :ov, :fs, :especialidade,
        :ano, :proposta, :hoje, :hoje, :operador))");
const QString kSqlInserirReceita = QStringLiteral(R"(
insert into TBLOARECEITA (CODIGO, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC, VL_PROPOSTA, DATACAD, OPERADOR)
values (:codigo, :ano, :ug, :fonte, :tipo, :versao, :proposta, :hoje, :operador))");

// Trimming matters for the map keys: a value padded with blanks in one table must equal the same
// value unpadded in another.
QString textoTransferencia(const db::Query& q, int i)
{
    return q.field(i).asString().trimmed();
}

// The seven classification values of an appropriation, with its source last.
using Classificacao = std::array<QString, 7>;

// `primeira` is the index of ORGAO in the query: 0 in the sums, 1 in the appropriations, where
// CONTROLE comes before it. The seven columns must follow one another in the order of the key.
Classificacao classificacaoTransferencia(const db::Query& q, int primeira)
{
    Classificacao c;
    for (int i = 0; i < 7; ++i)
        c[size_t(i)] = textoTransferencia(q, primeira + i);
    return c;
}

QString descreverDotacao(const Classificacao& c)
{
    return QStringLiteral("Dotação %1.%2.%3.%4.%5 %6 fonte %7").arg(c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
}

// Reads within the caller's transaction. Amounts are added rather than assigned because groups the
// database keeps apart may become the same key once trimmed.
std::map<Classificacao, Currency> somasPorClassificacao(db::Database& banco, db::Transaction& t, const QString& sql)
{
    std::map<Classificacao, Currency> somas;
    db::Query q(banco, &t);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        somas[classificacaoTransferencia(q, 0)] += q.field(7).asCurrency();
    return somas;
}

// What an appropriation carries besides its key. The null flag stands apart from the number so
// that a null speciality is stored as null again and not as 0.
struct NovaDotacao {
    QString controle, ov, fs;
    int especialidade = 0;
    bool especialidadeNula = true;
    Currency proposta;
};

struct NovaReceita {
    int versao = 0;
    Currency proposta;
};

} // namespace

// The code is compared as a number, so blanks around it and leading zeros make no difference.
// Empty or non-numeric text gives no source, just like a number for which fonte2022 returns an
// empty text.
std::optional<QString> fonteRecodificada2022(const QString& fonteAntiga)
{
    bool ok = false;
    const int codigo = fonteAntiga.trimmed().toInt(&ok);
    const QString nova = ok ? fonte2022(codigo) : QString();
    if (nova.isEmpty())
        return std::nullopt;
    return nova;
}

// Expects the source before recoding. Text that is not a number converts to 0 and so falls in the
// default.
int especialidadeFonte2022(const QString& fonteAntiga)
{
    switch (fonteAntiga.trimmed().toInt()) {
    case 111:
    case 150:
        return 1;
    case 112:
    case 114:
    case 118:
    case 151:
        return 3;
    case 211:
    case 250:
        return 2;
    default:
        return 0;
    }
}

ResultadoTransferenciaLOA transferirOrcamentoLOA(db::Database& banco, const QString& anoLOA,
                                                 const OpcoesTransferenciaLOA& opcoes, const QString& operador)
{
    const QString ano = anoLOA.trimmed();
    // Needs a four-digit year, which gravarCompetenciaLOA checks beforehand; a direct caller must
    // do the same. "2022" reads from "2021".
    const QString anoAnterior = QString::number(ano.toInt() - 1);
    // Only the step into that exact year recodes. A transfer into 2023 copies the sources as they
    // stand, since the rows of 2022 already carry the new ones.
    const bool recodificar = ano == kAnoRecodificacaoFontes;
    const QDate hoje = QDate::currentDate();
    ResultadoTransferenciaLOA r;

    banco.atomically([&](db::Transaction& t) {
        // Counters and list start afresh with the block, so nothing is counted twice should it be
        // run again.
        r = {};
        for (const char* sql : kSqlDeslocarHistorico)
            banco.execute(QString::fromLatin1(sql), {}, &t);
        banco.execute(kSqlApagarReceitas, {{"ano", ano}}, &t);
        banco.execute(kSqlApagarDotacoes, {{"ano", ano}}, &t);

        std::map<Classificacao, Currency> decretos, remanejamentos;
        // With zero proposals requested the sums would go unused, so they are not read.
        if (opcoes.dotacaoAtualizada && !opcoes.semValores) {
            decretos = somasPorClassificacao(banco, t, kSqlDecretosTransferencia);
            remanejamentos = somasPorClassificacao(banco, t, kSqlRemanejamentosTransferencia);
        }

        // Appropriations: recoded sources that meet under one classification are summed.
        std::map<Classificacao, NovaDotacao> dotacoes;
        db::Query q(banco, &t);
        q.setSql(kSqlDotacoesAnteriores);
        q.bind(QStringLiteral("ano"), anoAnterior);
        q.open();
        for (; !q.eof(); q.next()) {
            // The old classification is kept beside the new one: decrees and reallocations are
            // looked up by the old source, and so is the speciality.
            const Classificacao antiga = classificacaoTransferencia(q, 1);
            Currency proposta = q.field(11).asCurrency();
            // Zero proposals win when both options are set. Otherwise the updated amount is, for
            // example, 1000.00 plus 200.00 of decrees minus 50.00 reallocated, 1150.00. A
            // classification with no movement gets an empty entry from the map and adds nothing.
            if (opcoes.semValores)
                proposta = Currency();
            else if (opcoes.dotacaoAtualizada)
                proposta += decretos[antiga] + remanejamentos[antiga];

            Classificacao nova = antiga;
            int especialidade = q.field(10).asInt();
            bool especialidadeNula = q.field(10).isNull();
            if (recodificar) {
                const auto fonte = fonteRecodificada2022(antiga[6]);
                if (!fonte) {
                    r.naoTransferidos << descreverDotacao(antiga) + QStringLiteral(": fonte sem correspondente em ") +
                                             ano;
                    // Leaves before the map is touched, so the row is listed but neither stored
                    // nor counted, and its amount goes into no other row.
                    continue;
                }
                nova[6] = *fonte;
                especialidade = especialidadeFonte2022(antiga[6]);
                especialidadeNula = false;
            }
            // The first row to reach a key supplies CONTROLE, OV and FS; later ones only add their
            // amount. Rows of 100.00 and 50.00 that meet become one of 150.00, counted once in the
            // result.
            auto [it, inserida] = dotacoes.try_emplace(nova);
            NovaDotacao& d = it->second;
            if (inserida) {
                d.controle = textoTransferencia(q, 0);
                d.ov = textoTransferencia(q, 8);
                d.fs = textoTransferencia(q, 9);
                d.especialidade = especialidade;
                d.especialidadeNula = especialidadeNula;
            } else if (d.especialidadeNula || d.especialidade == 0) {
                d.especialidade = especialidade;
                d.especialidadeNula = especialidadeNula;
            }
            d.proposta += proposta;
        }
        // Inserting starts only after all old rows are read, because an amount is final only then.
        for (const auto& [c, d] : dotacoes) {
            banco.execute(kSqlInserirDotacao,
                          {{"controle", d.controle},
                           {"orgao", c[0]},
                           {"funcao", c[1]},
                           {"subfuncao", c[2]},
                           {"programa", c[3]},
                           {"acao", c[4]},
                           {"ndesp", c[5]},
                           {"fonte", c[6]},
                           {"ov", d.ov},
                           {"fs", d.fs},
                           {"especialidade", d.especialidadeNula ? db::Value() : db::Value(d.especialidade)},
                           {"ano", ano},
                           {"proposta", d.proposta},
                           {"hoje", hoje},
                           {"operador", operador}},
                          &t);
            ++r.dotacoes;
        }

        // Revenue lines of the version in force; lines that meet in one key are summed.
        using ChaveReceita = std::array<QString, 3>; // CODIGO, UND_GESTORA, FONTE (+ TIPO_LANC below)
        // The entry kind is part of the key, so lines equal in code, unit and source but of
        // different kinds stay separate rows.
        std::map<std::pair<ChaveReceita, int>, NovaReceita> receitas;
        db::Query rq(banco, &t);
        rq.setSql(kSqlReceitasAnteriores);
        rq.bind(QStringLiteral("ano"), anoAnterior);
        rq.open();
        for (; !rq.eof(); rq.next()) {
            const QString codigo = textoTransferencia(rq, 0), ug = textoTransferencia(rq, 1),
                          fonteAntiga = textoTransferencia(rq, 2);
            const QString linha = QStringLiteral("Receita %1 UG %2 fonte %3").arg(codigo, ug, fonteAntiga);
            // Checked before the source, so a line of another version is listed once, for its
            // version, even if its source has no counterpart either.
            if (rq.field(4).asInt() != kVersaoReceitaTransferencia) {
                r.naoTransferidos << linha + QStringLiteral(": versão de receita %1").arg(textoTransferencia(rq, 4));
                continue;
            }
            QString fonte = fonteAntiga;
            if (recodificar) {
                const auto nova = fonteRecodificada2022(fonteAntiga);
                if (!nova) {
                    r.naoTransferidos << linha + QStringLiteral(": fonte sem correspondente em ") + ano;
                    continue;
                }
                fonte = *nova;
            }
            // A null kind counts as 1: such a line is summed with those of kind 1 under the same
            // key and stored as 1.
            const int tipo = rq.field(3).isNull() ? 1 : rq.field(3).asInt();
            auto [it, inserida] = receitas.try_emplace({{codigo, ug, fonte}, tipo});
            if (inserida)
                it->second.versao = rq.field(4).asInt();
            // The revenue proposal is carried in full whatever the options; zero proposals and
            // updated amounts concern appropriations only.
            it->second.proposta += rq.field(5).asCurrency();
        }
        for (const auto& [chave, rc] : receitas) {
            banco.execute(kSqlInserirReceita,
                          {{"codigo", chave.first[0]},
                           {"ano", ano},
                           {"ug", chave.first[1]},
                           {"fonte", chave.first[2]},
                           {"tipo", chave.second},
                           {"versao", rc.versao},
                           {"proposta", rc.proposta},
                           {"hoje", hoje},
                           {"operador", operador}},
                          &t);
            ++r.receitas;
        }
    });
    // Set only once the transaction has ended without an exception, so true means the new rows are
    // stored.
    r.transferido = true;
    return r;
}

// A result with `transferido` false covers a refused confirmation, an invalid year and a year
// saved without transfer alike.
ResultadoTransferenciaLOA gravarCompetenciaLOA(db::Database& banco, const QString& anoLOA, const QString& periodoLOA,
                                               const OpcoesTransferenciaLOA& opcoes, const QString& competenciaAtual,
                                               const QString& operador, const std::function<bool()>& backup)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaGravacao))
        return {};
    // The transfer counts back from this year: anything but four digits would copy from nowhere.
    if (!anoPPAValido(anoLOA)) {
        ui().warning(kMsgAnoLOAInvalido, kCaptionSistema);
        return {};
    }
    // Saved outside the transfer's transaction: the new year stays on record even when the backup
    // is refused or the transfer fails.
    banco.execute(kSqlGravarCompetencia, {{"ano", anoLOA.trimmed()}, {"periodo", periodoLOA.trimmed()}});
    ui().showMessage(kMsgCompetenciaLOAAlterada);

    // The current year is taken from the third to sixth characters of the text, so "122021" gives
    // "2021". Comparing as text is sound because both sides have four digits. The same or an
    // earlier year is saved but never transferred, which keeps its rows from being replaced.
    if (!opcoes.importar || anoLOA.trimmed() <= competenciaAtual.mid(2, 4))
        return {};
    // An empty function counts as consent and the transfer goes ahead; only one that returns false
    // stops it.
    if (backup && !backup())
        return {};
    ResultadoTransferenciaLOA r = transferirOrcamentoLOA(banco, anoLOA, opcoes, operador);
    ui().showMessage(kMsgTransferenciaConcluida);
    if (!r.naoTransferidos.isEmpty())
        ui().warning(kMsgNaoTransferidos + u'\n' + r.naoTransferidos.join(u'\n'), kCaptionSistema);
    return r;
}

// Takes the first row returned and leaves the texts untrimmed.
CompetenciaLOA lerCompetenciaLOA(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(kSqlCompetenciaLOA);
    q.open();
    if (q.eof())
        return {};
    return {q.field(0).asString(), q.field(1).asString()};
}

} // namespace tavrin
