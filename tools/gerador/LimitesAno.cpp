#include "LimitesAno.h"

#include "CadastrosAno.h"
#include "GeradorAno.h"

#include "db/Database.h"

#include <QStringList>
#include <cstdlib>

namespace tavrin::gerador {

namespace {

// Receipts of a kind (1 the revenue, 3 its FUNDEB deduction) net of their
// reversals, of the codes whose STN code, in the revenue edition the program
// reads, begins with one of the prefixes of %1; %2 narrows the receipts.
const QString kSqlReceitas = QStringLiteral(R"(
select coalesce(sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)), 0) from TBCAIXA c
  join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and coalesce(c.TIPO_LAN_REC, 1) = :tipo and (%1) %2)");
// Commitments net of their annulments, of the exercise, narrowed by %1.
const QString kSqlEmpenhado = QStringLiteral(R"(
select (select coalesce(sum(e.VALOR), 0) from TBEMPENHO e where %1)
     - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO where %1)
  from RDB$DATABASE)");
// Liquidations net of their reversals, narrowed by %1.
const QString kSqlLiquidado = QStringLiteral(R"(
select (select coalesce(sum(l.VALOR), 0) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO where %1)
     - (select coalesce(sum(x.VALOR), 0) from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO where %1)
  from RDB$DATABASE)");

QString prefixos(const QStringList& codigos)
{
    QStringList p;
    for (const QString& c : codigos)
        p << QStringLiteral("r.CODIGOSTN starting with '%1'").arg(c);
    return p.join(QStringLiteral(" or "));
}

// The base of the health minimum (LC 141/2012 arts. 7 and 3): the city's
// taxes (IPTU, ITBI, ISS, IRRF) and the constitutional transfers (FPM of
// art. 159 I b, ITR, the LC 87/96 relief, ICMS, IPVA, IPI on exports and
// the other state transfers), as the health annex reads them in lines I and
// II; in 2018 also the rural land tax the city collects (ITR).
const QStringList kBaseSaude{QStringLiteral("1118011"),  QStringLiteral("1118014"),  QStringLiteral("1118023"),
                             QStringLiteral("1113"),     QStringLiteral("17180121"), QStringLiteral("17180151"),
                             QStringLiteral("17180611"), QStringLiteral("17280111"), QStringLiteral("17280121"),
                             QStringLiteral("17280131"), QStringLiteral("172802")};
// The base of the education minimum (CF art. 212), line 3 of the education
// annex: the same taxes and the FPM with its parcels of art. 159 I d and e,
// ICMS, IPI on exports, ITR, IPVA and IOF-ouro; up to 2020 also the LC 87/96
// relief, and in 2018 the city's ITR.
const QStringList kBaseEnsino{QStringLiteral("1118011"),  QStringLiteral("1118014"),  QStringLiteral("1118023"),
                              QStringLiteral("1113"),     QStringLiteral("17180121"), QStringLiteral("17180131"),
                              QStringLiteral("17180141"), QStringLiteral("17280111"), QStringLiteral("17280131"),
                              QStringLiteral("17180151"), QStringLiteral("17280121"), QStringLiteral("1115011")};
// The bases the FUNDEB takes 20 % of (line 10 of the education annex up to
// 2020, line 4 of 2021, which leaves out the LC 87/96 relief).
const QStringList kContribuicaoFundeb{QStringLiteral("17180121"), QStringLiteral("17280111"),
                                      QStringLiteral("17280131"), QStringLiteral("17180151"),
                                      QStringLiteral("17280121")};
const QString kDesoneracao = QStringLiteral("17180611");
const QString kItrMunicipal = QStringLiteral("1112011");

bool comecaCom(const QString& stn, const QStringList& prefixos)
{
    for (const QString& p : prefixos)
        if (stn.startsWith(p))
            return true;
    return false;
}

// The personnel expense of the RGF: group 1 liquidated (net of reversals)
// but indemnities (94), judicial sentences (91) and earlier exercises' expense
// (92), and the pensions and retirements the pension fund pays from its own
// resources (01 and 03 of fontes 410 and 420); %1 chooses the power by the
// managing unit's first digit (the legislative's begin with 1 or C).
const QString kCondicaoPessoal = QStringLiteral(
    "e.NDESP starting with '31' and substring(e.NDESP from 5 for 2) not in ('91', '92', '94') "
    "and not (substring(e.NDESP from 5 for 2) in ('01', '03') and e.FONTE in ('410', '420')) "
    "and e.ORGAO in (select o.CODIGO from TBORGAO o where %1 substring(o.UND_GESTORA from 1 for 1) in ('1', 'C'))");

} // namespace

QStringList baseSaude(int ano)
{
    return ano == 2018 ? kBaseSaude + QStringList{kItrMunicipal} : kBaseSaude;
}

QStringList baseEnsino(int ano)
{
    QStringList r = kBaseEnsino;
    if (ano <= 2020)
        r << kDesoneracao;
    if (ano == 2018)
        r << kItrMunicipal;
    return r;
}

QStringList contribuicaoFundeb(int ano)
{
    return ano <= 2020 ? kContribuicaoFundeb + QStringList{kDesoneracao} : kContribuicaoFundeb;
}

bool daBase(const QString& stn, const QStringList& prefixos)
{
    return comecaCom(stn, prefixos);
}

std::int64_t LimiteAno::centesimos() const
{
    if (impresso)
        return impresso->cents();
    if (base.cents() <= 0)
        return 0;
    return std::int64_t(__int128(valor.cents()) * 10000 / base.cents());
}

bool LimiteAno::cumprido() const
{
    const std::int64_t p = centesimos();
    return minimo ? p >= percentual * 100 : p <= percentual * 100;
}

QString LimiteAno::linha() const
{
    const std::int64_t p = centesimos();
    return QStringLiteral("%1: %2%3,%4 % (%5 %6 %) %7")
        .arg(origem.isEmpty() ? nome : QStringLiteral("%1 (%2)").arg(nome, origem))
        .arg(p < 0 ? QStringLiteral("-") : QString())
        .arg(std::abs(p) / 100)
        .arg(std::abs(p) % 100, 2, 10, QLatin1Char('0'))
        .arg(minimo ? QStringLiteral("mínimo") : QStringLiteral("máximo"))
        .arg(percentual)
        .arg(cumprido() ? QStringLiteral("ok") : QStringLiteral("fora"));
}

std::vector<LimiteAno> limitesDoAno(db::Database& banco, int ano, db::Transaction* t)
{
    const auto receitas = [&](const QStringList& codigos, int tipo, const QString& filtro = {}) {
        return banco
            .value(kSqlReceitas.arg(prefixos(codigos), filtro), {{"versao", kVersaoReceitaFiscal}, {"tipo", tipo}}, t)
            .asCurrency();
    };
    const auto empenhado = [&](const QString& condicao) {
        return banco.value(kSqlEmpenhado.arg(condicao), {}, t).asCurrency();
    };
    const auto liquidado = [&](const QString& condicao) {
        return banco.value(kSqlLiquidado.arg(condicao), {}, t).asCurrency();
    };
    std::vector<LimiteAno> r;

    // Health: what the year committed (the December column of the annex) of
    // função 10 from the taxes bound to health (fonte 211), the Covid
    // actions (goal type 1) left out.
    r.push_back({QStringLiteral("saude"),
                 empenhado(QStringLiteral("e.FUNCAO = '10' and e.FONTE = '211' and coalesce(e.TPMETA, 'N') <> '1'")),
                 receitas(baseSaude(ano), 1), 15, true});

    // Education: what the taxes bound to education (111, 150) and the FUNDEB
    // spent on basic education, less the net result of the FUNDEB transfers
    // (what the city received of its FUNDEB less what it gave to it), over
    // the taxes and transfers. Up to 2020 (lines 22, 23, 29 and 36) the
    // liquidated expense of fontes 111 to 115 on the stages of basic
    // education; from 2021 (lines 14, 26, 28 and 32) the committed expense of
    // the FUNDEB's taxes (112, 113, 151) on any subfunção and of 111 and 150
    // on the stages and their administration, the application modality 71
    // left out.
    const Currency fundebRecebido =
        receitas({QStringLiteral("1758011")}, 1, QStringLiteral("and c.TPPAGO in ('112', '113')"));
    const Currency contribuicao = receitas(contribuicaoFundeb(ano), 3);
    // From 2020 the annex leaves out the Covid actions (goal type 1).
    const QString meta = ano >= 2020 ? QStringLiteral(" and coalesce(e.TPMETA, 'N') <> '1'") : QString();
    const QString sem71 = QStringLiteral(" and substring(e.NDESP from 3 for 2) <> '71'");
    const Currency ensino =
        ano <= 2020 ? liquidado(QStringLiteral("e.FUNCAO = '12' and e.SUBFUNCAO in ('365', '361', '366', '367') and "
                                               "e.FONTE in ('111', '112', '113', '114', '115')") +
                                meta) -
                          (receitas({QStringLiteral("17580111")}, 1) - contribuicao)
                    : empenhado(QStringLiteral("e.FUNCAO = '12' and e.FONTE in ('112', '113', '151')") + meta + sem71) +
                          empenhado(QStringLiteral("e.FUNCAO = '12' and e.SUBFUNCAO in ('365', '122', '361', '366', "
                                                   "'367') and e.FONTE in ('111', '150')") +
                                    meta + sem71) -
                          (fundebRecebido - contribuicao);
    r.push_back({QStringLiteral("educacao"), ensino, receitas(baseEnsino(ano), 1), 25, true});

    // FUNDEB: its professionals' share of what it received. Up to 2020 the
    // teachers' pay liquidated from its 60 % fontes (112, 114) on the stages
    // of basic education over the FUNDEB and the Union's complement received
    // (filed under the FUNDEB's transfers in 2018); from 2021 the personnel
    // committed from its 70 % fontes (112, 114, 118) over the FUNDEB received
    // in its fontes.
    const QString complemento = QString::fromLatin1(ano == 2018 ? kComplementoFundeb2018 : kComplementoFundeb);
    if (ano <= 2020)
        r.push_back({QStringLiteral("fundeb"),
                     liquidado(QStringLiteral("e.FUNCAO = '12' and e.SUBFUNCAO in ('361', '365', '366', '367') and "
                                              "e.FONTE in ('112', '114')") +
                               meta),
                     receitas({QStringLiteral("17580111"), complemento}, 1), 60, true});
    else
        r.push_back({QStringLiteral("fundeb"),
                     empenhado(QStringLiteral("e.FUNCAO = '12' and e.FONTE in ('112', '114', '118') and "
                                              "e.NDESP starting with '31'") +
                               meta + sem71),
                     fundebRecebido + receitas({QStringLiteral("171809")}, 1,
                                               QStringLiteral("and c.TPPAGO in ('114', '115', '118', '119')")),
                     70, true});

    // Personnel over the current net revenue: the current revenue less its
    // FUNDEB deductions and the pension fund's contributions (the servants'
    // and, which the year books as current revenue too, the employer's).
    const Currency rcl =
        receitas({QStringLiteral("1")}, 1) - receitas({QStringLiteral("1")}, 3) - receitas({QStringLiteral("1218")}, 1);
    r.push_back(
        {QStringLiteral("pessoal executivo"), liquidado(kCondicaoPessoal.arg(QStringLiteral("not"))), rcl, 54, false});
    r.push_back({QStringLiteral("pessoal legislativo"), liquidado(kCondicaoPessoal.arg(QString())), rcl, 6, false});
    return r;
}

} // namespace tavrin::gerador
