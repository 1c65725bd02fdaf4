/*
 * Builds the rows of two floating-debt statements in memory and stores them in one final step.
 * Each statement first folds the debt register into one row per year and kind, then adds one row
 * for each extra-budget account that has an amount. Both sections share a single LinhasRel01, so
 * the SIT numbering runs on from the first to the second. Storing comes after the last query, so a
 * read that throws leaves before anything is stored. The short overloads only take the inputs from
 * the session and call the full ones.
 */
#include "statements/divida/AnexosDividaFlutuante.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "db/Query.h"
#include "planning/LinhasRel01.h"
#include "shell/Bancos.h"
#include "shell/ListaCodigos.h"

#include <QHash>
#include <array>

namespace tavrin {

namespace {

// The register rows of the chosen units, the most recent year first ("9999", the older years together, before all).
constexpr auto kSqlRegistro17 = R"(
select ANO, PROCESSADO, VL_ABERTURA, VL_INSCRICAO, VL_PAGAMENTO, VL_CANCELAMENTO
  from TBDIVIDARP where UND_GESTORA in (%1) order by ANO desc, PROCESSADO desc)";

// The register without the exercise year: for competência 122021 the 2021 rows stay out, while
// "9999" and the other years come through.
constexpr auto kSqlRegistroXX = R"(
select ANO, PROCESSADO, VL_ABERTURA, VL_PAGAMENTO, VL_CANCELAMENTO
  from TBDIVIDARP where UND_GESTORA in (%1) and ANO <> :ano order by ANO desc, PROCESSADO desc)";

// The extra-budget accounts with the description of their PCASP account (none when it is missing).
constexpr auto kSqlContas17 = R"(
select p.CODIGO, p.DESCRICAO, p.CONTABIL_PCASP, k.DESCRICAO DESCRICAO_PCASP
  from TBPCONTAS p left join TBCONTABIL_PCASP k on k.CODIGO = p.CONTABIL_PCASP
 where p.EXTRAORC = 1 order by p.CODCONTA, p.CODIGO)";

// The treasury sums of Anexo 17 by account, every row of the year: W is
// the work groups of the chosen units, which TPLANCAMENTO holds on the
// opening (RD 0) and manual-entry rows. AC / AK the openings by counterpart
// and by account, R1 / R2 the receipts and their reversals, P1 / P2 the
// payments (not of restos a pagar) and their reversals, MK / MC the manual
// entries by account and by counterpart.
constexpr auto kSqlSomasCaixa = R"(
select 'AC' TIPO, CHAVE CONTA, sum(VALOR) VALOR from TBCAIXA
 where RD = 0 and OE = 0 and TPLANCAMENTO in (select GRUPO_CONT from TBORGAO where UND_GESTORA in (%1))
 group by CHAVE
union all
select 'AK', CODCONTA, sum(VALOR) from TBCAIXA
 where RD = 0 and OE = 0 and TPLANCAMENTO in (select GRUPO_CONT from TBORGAO where UND_GESTORA in (%1))
 group by CODCONTA
union all
select iif(RD = 1, 'R', 'P') || TPLANCAMENTO, CHAVE, sum(VALOR) from TBCAIXA
 where OE = 2 and TPLANCAMENTO in (1, 2) and (RD = 1 or (RD = 2 and NEMP_RP is null))
   and CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in
                      (select GRUPO_CONT from TBORGAO where UND_GESTORA in (%1)))
 group by RD, TPLANCAMENTO, CHAVE
union all
select 'MK', CODCONTA, sum(VALOR) from TBCAIXA
 where OE in (4, 6) and TPLANCAMENTO in (select GRUPO_CONT from TBORGAO where UND_GESTORA in (%1))
 group by CODCONTA
union all
select 'MC', CHAVE, sum(VALOR) from TBCAIXA
 where OE in (4, 6) and TPLANCAMENTO in (select GRUPO_CONT from TBORGAO where UND_GESTORA in (%1))
 group by CHAVE)";

// Each sum wraps its parts in coalesce because one null part would make the whole sum null. There
// is no unit filter, so the accounts and their stored totals do not depend on the chosen units.
constexpr auto kSqlContasXX = R"(
select CODIGO, DESCRICAO, CONTABIL_PCASP, VANOD, VANOC,
       coalesce(VALORANTD, 0) + coalesce(DEBITO, 0) + coalesce(VCANCELAMENTODEB, 0) DEBITOS,
       coalesce(VALORANTC, 0) + coalesce(CREDITO, 0) + coalesce(VCANCELAMENTOCRED, 0) CREDITOS
  from TBPCONTAS where EXTRAORC = 1 order by CONTABIL_PCASP, CODIGO)";

// The text columns of TBREL01 hold 50 characters: longer captions lose their end.
QString desc(const QString& t)
{
    // Shorter texts come back whole. The caption "RESTOS A PAGAR DO EXERCÍCIO  2021 - NÃO
    // PROCESSADOS" has 51 characters and loses its final S.
    return t.left(50);
}

// Wraps an amount as a cell value, for the cells that are assigned once rather than summed.
db::Value v(Currency c)
{
    return db::Value(c);
}

// Skips the two month digits: "122021" gives "2021". The result is text because ANO is compared as
// text.
QString ano(const QString& competencia)
{
    return competencia.mid(2, 4);
}

// Anything but exactly "S" counts as not processed, so callers trim the value first; a padded "S "
// would get the wrong suffix.
QString sufixoProcessado(const QString& processado)
{
    return processado == QLatin1String("S") ? QStringLiteral(" - PROCESSADOS") : QStringLiteral(" - NÃO PROCESSADOS");
}

// Expects trimmed values, since the year is matched exactly. With exercise "2021", year "2021"
// gets the caption of the exercise, "9999" the one of the earlier years without a number, and
// "2019" the plain one with its year.
QString legenda17(const QString& a, const QString& processado, const QString& exercicio)
{
    // Tested first, so the exercise year never falls through to the plain caption at the end.
    if (a == exercicio)
        return QStringLiteral("RESTOS A PAGAR DO EXERCÍCIO  ") + a + sufixoProcessado(processado);
    if (a == QLatin1String("9999"))
        return QStringLiteral("RESTOS A PAGAR ANTERIORES ") + sufixoProcessado(processado);
    return QStringLiteral("RESTOS A PAGAR  ") + a + sufixoProcessado(processado);
}

// The row of a year and kind, inserted with its keys and caption on first sight.
LinhasRel01::Linha& linhaRestos(LinhasRel01& linhas, const QString& a, const QString& processado,
                                const QString& legenda)
{
    bool nova = false;
    // The key joins year and kind, as in "2021S". Several units can hold the same year and kind,
    // and their register rows then meet in this one row.
    LinhasRel01::Linha& l = linhas.obter(a.trimmed() + processado.trimmed(), &nova);
    if (nova) {
        l[QStringLiteral("TIPO")] = QStringLiteral("0001");
        // The count is read once the new row is in, so the first row is numbered 1, padded to
        // three digits.
        l[QStringLiteral("SIT")] = CompletarZeros(linhas.tamanho(), 3);
        l[QStringLiteral("REFERENCIA1")] = a.trimmed() + processado.trimmed();
        // Empty here; the account rows keep their PCASP code in this column.
        l[QStringLiteral("REFERENCIA2")] = QString();
        l[QStringLiteral("DESC0")] = desc(legenda);
    }
    return l;
}

// Read at each call, so a statement takes the units chosen in the session at that moment.
QStringList unidadesDaSessao()
{
    return CodigosDaLista(ctx().CodigosSelecionados);
}

} // namespace

// Puts a dot after each of the first five digits and between the two closing pairs: "213110101"
// becomes "2.1.3.1.1.01.01".
QString contaPCASPPontuada(const QString& codigo)
{
    // Pads with blanks and also cuts, so the text has exactly nine characters and the fixed
    // positions below stay in range even for an empty or longer code.
    const QString c = codigo.leftJustified(9, QLatin1Char(' '), true);
    QString t;
    for (int i = 0; i < 5; ++i)
        t += c.at(i) + QLatin1Char('.');
    return t + c.mid(5, 2) + QLatin1Char('.') + c.mid(7, 2);
}

// Fills the statement in three reads: the register, the treasury sums, and the accounts that are
// matched to those sums by code. The sums must be in the hash before the account loop starts.
void GerarAnexo17_DividaFlutuante(db::Database& banco, const QString& relatorio, const QStringList& unidades,
                                  const QString& competencia, const QString& operador)
{
    LinhasRel01 linhas;
    db::Params params;
    // Returns the markers for the IN list and fills params with the matching unit codes, so the
    // two must be used together. The register query and the treasury query share them.
    const QString lista = MarcadoresDaLista(QStringLiteral("ug"), unidades, params);

    db::Query q(banco);
    q.setSql(QString::fromUtf8(kSqlRegistro17).arg(lista));
    q.bind(params);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString a = q.field(0).asString(), processado = q.field(1).asString();
        LinhasRel01::Linha& l =
            linhaRestos(linhas, a, processado, legenda17(a.trimmed(), processado.trimmed(), ano(competencia)));
        // Set here and not in linhaRestos, because the rows of Anexo XX carry no DESC1.
        l[QStringLiteral("DESC1")] = QStringLiteral("Restos a pagar");
        const Currency abertura = q.field(2).asCurrency(), inscricao = q.field(3).asCurrency(),
                       pagamento = q.field(4).asCurrency(), cancelamento = q.field(5).asCurrency();
        // Amounts are added, not assigned. Two units with openings of 100 and 50 and payments of
        // 30 and 10 in the same year give VALOR01 150, VALOR03 40 and VALOR05 110.
        LinhasRel01::somar(l, QStringLiteral("VALOR01"), abertura);
        LinhasRel01::somar(l, QStringLiteral("VALOR02"), inscricao);
        LinhasRel01::somar(l, QStringLiteral("VALOR03"), pagamento);
        LinhasRel01::somar(l, QStringLiteral("VALOR04"), cancelamento);
        LinhasRel01::somar(l, QStringLiteral("VALOR05"), abertura + inscricao - pagamento - cancelamento);
    }

    // Every treasury sum of the section in one grouped read, by kind and account.
    QHash<QString, Currency> somas;
    // One arg call fills all five places of the unit list, since QString::arg replaces every
    // occurrence of the same marker.
    q.setSql(QString::fromUtf8(kSqlSomasCaixa).arg(lista));
    q.bind(params);
    q.open();
    for (; !q.eof(); q.next())
        somas[q.field(0).asString().trimmed() + QLatin1Char('|') + q.field(1).asString()] += q.field(2).asCurrency();
    // An account without rows of a kind yields a zero amount. The account code is compared exactly
    // as read, both here and when the hash is filled, so trimming only one side would lose
    // matches.
    const auto soma = [&](const char* tipo, const QString& conta) {
        return somas.value(QLatin1String(tipo) + QLatin1Char('|') + conta);
    };

    // The accounts are not filtered by unit; the sums are, and accounts without any sum for the
    // chosen units drop out below.
    q.setSql(QString::fromUtf8(kSqlContas17));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString conta = q.field(0).asString();
        const QString pcasp = q.field(2).asString().trimmed();
        // The net opening, receipts, payments and manual entries, in the order of VALOR01 to
        // VALOR04. With AC 500, R1 200, R2 20, P1 150 and MK 30 they are 500, 180, 150 and 30, and
        // the balance is 500 + 180 - 150 - 30 = 500.
        const std::array<Currency, 4> a{soma("AC", conta) - soma("AK", conta), soma("R1", conta) - soma("R2", conta),
                                        soma("P1", conta) - soma("P2", conta), soma("MK", conta) - soma("MC", conta)};
        const Currency saldo = a[0] + a[1] - a[2] - a[3];
        // Accounts tied to PCASP codes beginning 11 or 12 stay out of the statement. An account
        // with no PCASP code passes this test and is kept.
        if (pcasp.startsWith(QLatin1String("11")) || pcasp.startsWith(QLatin1String("12")))
            continue;
        // Each amount is tested, not just the balance: an account that received 100 and paid 100
        // closes at zero but still belongs in the statement.
        if (a[0].isZero() && a[1].isZero() && a[2].isZero() && a[3].isZero() && saldo.isZero())
            continue;
        // The "C" keeps account keys apart from the year keys, such as "2021S", in the same
        // collection.
        LinhasRel01::Linha& l = linhas.inserir(QStringLiteral("C") + conta);
        l[QStringLiteral("TIPO")] = QStringLiteral("0002");
        // Goes on from the first section: after four register rows the first account gets number
        // 5.
        l[QStringLiteral("SIT")] = CompletarZeros(linhas.tamanho(), 3);
        l[QStringLiteral("REFERENCIA1")] = conta;
        l[QStringLiteral("REFERENCIA2")] = pcasp;
        l[QStringLiteral("DESC0")] = desc(conta + QStringLiteral(" - ") + q.field(1).asString());
        l[QStringLiteral("DESC1")] = desc(q.field(3).asString());
        for (int i = 0; i < 4; ++i)
            l[QStringLiteral("VALOR0%1").arg(i + 1)] = v(a[size_t(i)]);
        l[QStringLiteral("VALOR05")] = v(saldo);
    }
    // Comes last on purpose: an exception in any read above means this is not reached.
    linhas.gravar(banco, relatorio, operador);
}

// Runs on the year database with the session's units, competência and operator.
void GerarAnexo17_DividaFlutuante(const QString& relatorio)
{
    GerarAnexo17_DividaFlutuante(BancoAno(), relatorio, unidadesDaSessao(), ctx().CompetenciaAtual, ctx().CpfOperador);
}

// Works like Anexo 17, but leaves out the exercise year, splits the opening by its sign and takes
// the account amounts from stored totals instead of treasury movements.
void GerarAnexoXX_RecursosNaoConsignados(db::Database& banco, const QString& relatorio, const QStringList& unidades,
                                         const QString& competencia, const QString& operador)
{
    LinhasRel01 linhas;
    db::Params params;
    const QString lista = MarcadoresDaLista(QStringLiteral("ug"), unidades, params);
    // Added to the unit values because this register query also needs the year it must leave out.
    params.emplace_back(QStringLiteral("ano"), ano(competencia));

    db::Query q(banco);
    q.setSql(QString::fromUtf8(kSqlRegistroXX).arg(lista));
    q.bind(params);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString a = q.field(0).asString().trimmed(), processado = q.field(1).asString().trimmed();
        // The suffix belongs to the second branch only, as + binds tighter than the conditional.
        // The "9999" rows of both kinds share one caption and are told apart by their keys.
        const QString legenda = a == QLatin1String("9999")
                                    ? QStringLiteral("RESTOS A PAGAR ANTERIORES")
                                    : QStringLiteral("RESTOS A PAGAR  ") + a + sufixoProcessado(processado);
        LinhasRel01::Linha& l = linhaRestos(linhas, a, processado, legenda);
        // The opening goes to the debit column when negative (kept negative), else to the credit one.
        const Currency abertura = q.field(2).asCurrency();
        // The sign is judged per register row, before adding. Units with openings of 100 and -80
        // in one year give VALOR01 -80 and VALOR02 100, not a net 20.
        LinhasRel01::somar(l, QStringLiteral("VALOR01"), abertura.isNegative() ? abertura : Currency());
        LinhasRel01::somar(l, QStringLiteral("VALOR02"), abertura.isNegative() ? Currency() : abertura);
        LinhasRel01::somar(l, QStringLiteral("VALOR03"), q.field(3).asCurrency());
        // Adding zero gives the column a value in every register row.
        LinhasRel01::somar(l, QStringLiteral("VALOR04"), Currency());
        LinhasRel01::somar(l, QStringLiteral("VALOR05"), q.field(4).asCurrency());
    }

    q.setSql(QString::fromUtf8(kSqlContasXX));
    q.open();
    for (; !q.eof(); q.next()) {
        // Debit before credit in each pair: VANOD, VANOC, then the summed debits and credits,
        // which become VALOR01 to VALOR04.
        const std::array<Currency, 4> a{q.field(3).asCurrency(), q.field(4).asCurrency(), q.field(5).asCurrency(),
                                        q.field(6).asCurrency()};
        // An account is dropped only when all four amounts are zero; equal debits and credits keep
        // it.
        if (a[0].isZero() && a[1].isZero() && a[2].isZero() && a[3].isZero())
            continue;
        const QString conta = q.field(0).asString();
        LinhasRel01::Linha& l = linhas.inserir(QStringLiteral("C") + conta);
        l[QStringLiteral("TIPO")] = QStringLiteral("0002");
        l[QStringLiteral("SIT")] = CompletarZeros(linhas.tamanho(), 3);
        l[QStringLiteral("REFERENCIA1")] = conta;
        l[QStringLiteral("REFERENCIA2")] = q.field(2).asString().trimmed();
        // Only the description, without the account code that Anexo 17 puts in front.
        l[QStringLiteral("DESC0")] = desc(q.field(1).asString());
        for (int i = 0; i < 4; ++i)
            l[QStringLiteral("VALOR0%1").arg(i + 1)] = v(a[size_t(i)]);
        l[QStringLiteral("VALOR05")] = v(Currency());
        l[QStringLiteral("VALOR06")] = v(Currency());
    }
    linhas.gravar(banco, relatorio, operador);
}

// The session form, with the same sources as the one of Anexo 17.
void GerarAnexoXX_RecursosNaoConsignados(const QString& relatorio)
{
    GerarAnexoXX_RecursosNaoConsignados(BancoAno(), relatorio, unidadesDaSessao(), ctx().CompetenciaAtual,
                                        ctx().CpfOperador);
}

} // namespace tavrin
