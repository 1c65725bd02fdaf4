// The consolidations' grouped reads against plain reference queries, one
// set per natureza (or função and subfunção) as the figures are defined, on
// the small generated year, in the three print scopes.
#include "BancoTeste.h"
#include "AnosGeradosTeste.h"

#include "GeradorAno.h"
#include "SomaAnoGerado.h"
#include "db/Query.h"
#include "reports/execucao/ConsolidacoesSistn.h"
#include "reports/execucao/ReceitaDespesaFonte.h"
#include "reports/execucao/ResumosSiops.h"
#include "reports/execucao/TQr_Emi_Rel_ConsolidadoSIOPS.h"
#include "shell/Bancos.h"
#include "shell/ListaCodigos.h"
#include "shell/CriacaoBancoAno.h"

namespace tavrin::test {

namespace {

using Sete = std::array<Currency, 7>;

class ConsolidacoesAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado.fdb"),
                       gerador::ParametrosGeracao::pequeno(11));
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    static db::Database& banco() { return BancoAno(); }

    // The scopes, with the work group of most commitments.
    static std::vector<SelecaoSistn> selecoes(const QString& competencia)
    {
        const int grupo = int(banco()
                                  .value(QStringLiteral("select first 1 cast(NEMP / 1000000 as integer) g from "
                                                        "TBEMPENHO group by 1 order by count(*) desc"))
                                  .asInteger());
        std::vector<SelecaoSistn> r;
        for (const auto e : {EscopoImpressao::Incorporacoes, EscopoImpressao::GrupoTrabalho, EscopoImpressao::UG})
            r.push_back({competencia, e, grupo, std::nullopt, std::nullopt, {}});
        return r;
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
};

std::unique_ptr<TempProgramFolder> ConsolidacoesAnoGerado::pasta_;

// The budget figures of one key (`onde`, with its values in p), ten sums as defined.
Sete orcamentoDe(const QString& onde, db::Params p, const SelecaoSistn& s)
{
    p.push_back({QStringLiteral("m"), s.competencia});
    p.push_back({QStringLiteral("ano"), s.competencia.mid(2)});
    const QString orgao = condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deOrgao(QStringLiteral("ORGAO")), p);
    const QString e = condicaoEscopo(s.escopo, s.grupoTrabalho,
                                     ColunasEscopo::deEmpenho(QStringLiteral("NEMP"), QStringLiteral("ORGAO")), p);
    const QString k = condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
    const QString sel =
        QStringLiteral(" (select NEMP from TBEMPENHO where MMAA <= :m and ") + onde + e + QStringLiteral(")");
    auto q = [&](const QString& sql) { return somaNoAno(sql, p); };
    Sete v{};
    v[0] = q(QStringLiteral("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = :ano and ") + onde + orgao);
    const QString dec = QStringLiteral("select sum(VALOR) from TBDECRETO where MMAA <= :m and ") + onde + orgao;
    const QString rem = QStringLiteral("select sum(VALOR) from TBREMANEJAMENTO where MMAA <= :m and ") + onde + orgao;
    v[1] = v[0] + q(dec + QStringLiteral(" and TIPO <> 'A'")) - q(dec + QStringLiteral(" and TIPO = 'A'")) +
           q(rem + QStringLiteral(" and TIPO = 'S'")) - q(rem + QStringLiteral(" and TIPO = 'A'"));
    v[2] = q(QStringLiteral("select sum(VALOR) from TBEMPENHO where MMAA <= :m and ") + onde + e) -
           q(QStringLiteral("select sum(VALOR) from TBESTORNOEMP where MMAA <= :m and EMPENHO in") + sel);
    v[3] = q(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where MMAA <= :m and EMPENHO in") + sel) -
           q(QStringLiteral("select sum(VALOR) from TBESTORNOLIQ where MMAA <= :m and EMPENHO in") + sel);
    const QString pag = QStringLiteral("select sum(VL_EMP) from TBCAIXA where MMAA <= :m and RD = 2 and OE = 1") + k +
                        QStringLiteral(" and NEMP in") + sel;
    v[4] = q(pag + QStringLiteral(" and TPLANCAMENTO = 1")) - q(pag + QStringLiteral(" and TPLANCAMENTO = 2"));
    v[5] = v[2] - v[3];
    v[6] = v[3] - v[4];
    return v;
}

// The restos-a-pagar figures of the inscriptions `onde` (on r), as defined.
Sete restosDe(const QString& onde, db::Params p, const SelecaoSistn& s)
{
    p.push_back({QStringLiteral("m"), s.competencia});
    const QString r = QStringLiteral(" from TBRESTOSAPG r where ") + onde +
                      condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deOrgao(QStringLiteral("r.ORGAO")), p);
    const QString k = condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
    auto q = [&](const QString& sql) { return somaNoAno(sql, p); };
    auto de = [&](const QString& nemp, const QString& ano) {
        return QStringLiteral(" and exists (select 1") + r + QStringLiteral(" and r.NEMP = ") + nemp +
               QStringLiteral(" and r.ANO = ") + ano + QStringLiteral(")");
    };
    const Currency emp = q(QStringLiteral("select sum(VALOR_EMP)") + r);
    const Currency cancAnt = q(QStringLiteral("select sum(VALOR_CANC_ANT)") + r);
    const Currency pgAnt = q(QStringLiteral("select sum(VALOR_PG_ANT)") + r);
    const Currency rpP = q(QStringLiteral("select sum(VALOR_RP_P)") + r);
    const Currency rpNp = q(QStringLiteral("select sum(VALOR_RP_NP)") + r);
    const QString canc = QStringLiteral("select sum(c.VALOR) from TBCANCEL_RESTOS c where c.MMAA <= :m") +
                         de(QStringLiteral("c.NEMP"), QStringLiteral("c.ANO"));
    const Currency cancP = q(canc + QStringLiteral(" and c.LIQUIDADO = 'S'"));
    const Currency cancNp = q(canc + QStringLiteral(" and c.LIQUIDADO = 'N'"));
    const Currency liq = q(QStringLiteral("select sum(l.VALOR) from TBLIQUIDACAO_RP l where l.MMAA <= :m") +
                           de(QStringLiteral("l.EMPENHO"), QStringLiteral("l.ANO")));
    const QString pag = QStringLiteral(" from TBCAIXA x where x.MMAA <= :m and x.RD = 2 and x.OE = 2") +
                        QString(k).replace(QStringLiteral("CODCONTA"), QStringLiteral("x.CODCONTA")) +
                        de(QStringLiteral("x.NEMP_RP"), QStringLiteral("x.ANO_RP"));
    const Currency pagoP =
        q(QStringLiteral("select sum(x.VL_PG_RPP)") + pag + QStringLiteral(" and x.TPLANCAMENTO = 1")) -
        q(QStringLiteral("select sum(x.VL_PG_RPP)") + pag + QStringLiteral(" and x.TPLANCAMENTO = 2"));
    const Currency pagoNp =
        q(QStringLiteral("select sum(x.VL_PG_RPNP)") + pag + QStringLiteral(" and x.TPLANCAMENTO = 1")) -
        q(QStringLiteral("select sum(x.VL_PG_RPNP)") + pag + QStringLiteral(" and x.TPLANCAMENTO = 2"));
    Sete v{};
    v[0] = emp - cancAnt - pgAnt;
    v[1] = cancP + cancNp;
    v[2] = v[0] - v[1];
    v[3] = liq;
    v[4] = pagoP + pagoNp;
    v[5] = (rpNp - cancNp) - pagoNp;
    v[6] = (rpP - cancP) - pagoP;
    return v;
}

Sete figuras(const report::Row& l)
{
    Sete v{};
    for (int k = 0; k < 7; ++k)
        v[size_t(k)] = l.currency(QStringLiteral("VALOR%1").arg(k + 1, 2, 10, QLatin1Char('0')));
    return v;
}

void somar(Sete& a, const Sete& b, int desde = 0)
{
    for (int k = desde; k < 7; ++k)
        a[size_t(k)] += b[size_t(k)];
}

// The naturezas (or "F|SF") of a query's first column, trimmed, in a list.
QStringList codigos(const QString& sql, const db::Params& p)
{
    QStringList r;
    db::Query q(BancoAno());
    q.setSql(sql);
    q.bind(p);
    q.open();
    for (; !q.eof(); q.next())
        r << q.field(0).asString().trimmed();
    return r;
}

// Every level row of a category source equals the sum of the figures of the naturezas under it.
void conferirNiveis(const report::MemoryRowSource& linhas, const QMap<QString, Sete>& porNatureza)
{
    QMap<QString, Sete> esperado;
    for (auto it = porNatureza.begin(); it != porNatureza.end(); ++it)
        for (const QString& k : chavesNatureza(it.key()))
            somar(esperado[k], it.value());
    ASSERT_EQ(linhas.rowCount(), esperado.size());
    for (int i = 0; i < linhas.rowCount(); ++i) {
        const report::Row l(&linhas, i);
        const QString k = l.text(QStringLiteral("NDESP"));
        ASSERT_EQ(figuras(l), esperado.value(k)) << k.toStdString();
    }
}

} // namespace

TEST_F(ConsolidacoesAnoGerado, CategoryRowsEqualTheirNaturezasSumQueries)
{
    for (const QString m : {QStringLiteral("052021"), QStringLiteral("122021")})
        for (const SelecaoSistn& s : selecoes(m)) {
            db::Params p{{QStringLiteral("ano"), m.mid(2)}};
            const QString orgao =
                condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deOrgao(QStringLiteral("ORGAO")), p);
            QMap<QString, Sete> porNatureza;
            for (const QString& n : codigos(QStringLiteral("select distinct NDESP from TBLOADESPESAS where ANOLOA = "
                                                           ":ano") +
                                                orgao,
                                            p))
                porNatureza.insert(n, orcamentoDe(QStringLiteral("NDESP = :n"), {{QStringLiteral("n"), n}}, s));
            ASSERT_GT(porNatureza.size(), 3);
            const auto linhas = consultaSistnCategoria(banco(), s);
            conferirNiveis(*linhas, porNatureza);
        }
}

TEST_F(ConsolidacoesAnoGerado, FunctionRowsEqualTheirSubfunctionsSumQueries)
{
    for (const SelecaoSistn& s : selecoes(QStringLiteral("092021"))) {
        db::Params p{{QStringLiteral("ano"), QStringLiteral("2021")}};
        const QString orgao =
            condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deOrgao(QStringLiteral("ORGAO")), p);
        QMap<QString, Sete> esperado;
        for (const QString& fs : codigos(
                 QStringLiteral("select distinct FUNCAO || '|' || SUBFUNCAO from TBLOADESPESAS where ANOLOA = :ano") +
                     orgao,
                 p)) {
            const QString f = fs.section(QLatin1Char('|'), 0, 0), sf = fs.section(QLatin1Char('|'), 1, 1);
            const Sete v = orcamentoDe(QStringLiteral("FUNCAO = :f and SUBFUNCAO = :sf"),
                                       {{QStringLiteral("f"), f}, {QStringLiteral("sf"), sf}}, s);
            somar(esperado[f + QStringLiteral("000")], v);
            somar(esperado[f + sf], v, 2);
        }
        const auto linhas = consultaSistnFuncao(banco(), s);
        ASSERT_GT(linhas->rowCount(), 2);
        ASSERT_EQ(linhas->rowCount(), esperado.size());
        for (int i = 0; i < linhas->rowCount(); ++i) {
            const report::Row l(linhas.get(), i);
            const QString k = l.text(QStringLiteral("FUNCAO")) + l.text(QStringLiteral("SUBFUNCAO"));
            ASSERT_EQ(figuras(l), esperado.value(k)) << k.toStdString() << " escopo " << int(s.escopo);
        }
    }
}

TEST_F(ConsolidacoesAnoGerado, RestosRowsEqualTheirInscriptionsSumQueries)
{
    bool algumPago = false;
    for (const SelecaoSistn& s : selecoes(QStringLiteral("122021"))) {
        db::Params p;
        const QString orgao =
            condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deOrgao(QStringLiteral("ORGAO")), p);
        QMap<QString, Sete> porNatureza;
        for (const QString& n :
             codigos(QStringLiteral("select distinct NDESP from TBRESTOSAPG where 1 = 1") + orgao, p))
            porNatureza.insert(n, restosDe(QStringLiteral("r.NDESP = :n"), {{QStringLiteral("n"), n}}, s));
        ASSERT_GT(porNatureza.size(), 2);
        for (const Sete& v : porNatureza)
            algumPago = algumPago || v[4] != Currency();
        conferirNiveis(*consultaSistnRestosCategoria(banco(), s), porNatureza);

        // By função and subfunção: both rows carry everything.
        QMap<QString, Sete> esperado;
        for (const QString& fs :
             codigos(QStringLiteral("select distinct FUNCAO || '|' || SUBFUNCAO from TBRESTOSAPG where 1 = 1") + orgao,
                     p)) {
            const QString f = fs.section(QLatin1Char('|'), 0, 0), sf = fs.section(QLatin1Char('|'), 1, 1);
            const Sete v = restosDe(QStringLiteral("r.FUNCAO = :f and r.SUBFUNCAO = :sf"),
                                    {{QStringLiteral("f"), f}, {QStringLiteral("sf"), sf}}, s);
            somar(esperado[f + QStringLiteral("000")], v);
            somar(esperado[f + sf], v);
        }
        const auto linhas = consultaSistnRestosFuncao(banco(), s);
        ASSERT_EQ(linhas->rowCount(), esperado.size());
        for (int i = 0; i < linhas->rowCount(); ++i) {
            const report::Row l(linhas.get(), i);
            const QString k = l.text(QStringLiteral("FUNCAO")) + l.text(QStringLiteral("SUBFUNCAO"));
            ASSERT_EQ(figuras(l), esperado.value(k)) << k.toStdString();
        }
    }
    EXPECT_TRUE(algumPago);
}

TEST_F(ConsolidacoesAnoGerado, SummaryByNaturezaEqualsItsSumQueriesPerServiceType)
{
    for (const SelecaoSistn& x : selecoes(QStringLiteral("062021"))) {
        const SelecaoResumoSiops s{x.competencia, x.escopo, x.grupoTrabalho, std::nullopt, QStringLiteral("2")};
        const auto linhas = consultaResumoNaturezaServico(banco(), s);
        ASSERT_GT(linhas->rowCount(), 3);
        QMap<QString, Sete> naturezas; // the service types' sums by órgão and natureza
        for (int i = 0; i < linhas->rowCount(); ++i) {
            const report::Row l(linhas.get(), i);
            const QString chave = l.text(QStringLiteral("ORGAO")) + l.text(QStringLiteral("NDESP"));
            if (l.text(QStringLiteral("SIT")) == QLatin1String("000"))
                continue;
            db::Params p{{QStringLiteral("o"), l.text(QStringLiteral("ORGAO"))},
                         {QStringLiteral("n"), l.text(QStringLiteral("NDESP"))},
                         {QStringLiteral("t"), l.text(QStringLiteral("TIPO")).toInt()},
                         {QStringLiteral("m"), s.competencia},
                         {QStringLiteral("mes"), s.competencia.left(2).toInt()},
                         {QStringLiteral("mm"), s.competencia.left(2)}};
            const QString e =
                condicaoEscopo(s.escopo, s.grupoTrabalho,
                               ColunasEscopo::deEmpenho(QStringLiteral("NEMP"), QStringLiteral("ORGAO")), p);
            const QString k =
                condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deConta(QStringLiteral("CODCONTA")), p);
            // The commitments of the line, net of annulments not zero.
            const QString sel =
                QStringLiteral("select NEMP from TBEMPENHO where ORGAO = :o and NDESP = :n and TPSERVICO = :t and "
                               "MMAA <= :m and VALOR <> coalesce((select sum(a.VALOR) from TBESTORNOEMP a where "
                               "a.EMPENHO = NEMP and a.MMAA <= :m), 0)") +
                e;
            const QString mes =
                QStringLiteral(" and EMPENHO in (") + sel + QStringLiteral(" and extract(month from DATA) = :mes)");
            const QString todos = QStringLiteral(" and EMPENHO in (") + sel + QStringLiteral(")");
            auto liq = [&](const QString& em) {
                return somaNoAno(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where MMAA <= :m") + em, p) -
                       somaNoAno(QStringLiteral("select sum(VALOR) from TBESTORNOLIQ where MMAA <= :m") + em, p);
            };
            auto emp = [&](const QString& em) {
                return somaNoAno(QStringLiteral("select sum(VALOR) from TBEMPENHO where NEMP in (") + sel + em +
                                     QStringLiteral(")"),
                                 p) -
                       somaNoAno(
                           QStringLiteral("select sum(VALOR) from TBESTORNOEMP where MMAA <= :m and EMPENHO in (") +
                               sel + em + QStringLiteral(")"),
                           p);
            };
            const QString caixa = QStringLiteral(" from TBCAIXA where MMAA <= :m and RD = 2 and OE = 1") + k +
                                  QStringLiteral(" and NEMP in (") + sel + QStringLiteral(")");
            const QString pago = QStringLiteral("select sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end)");
            Sete v{};
            v[1] = emp({});
            v[2] = emp(QStringLiteral(" and extract(month from DATA) = :mes"));
            v[3] = liq(todos);
            v[4] = liq(mes);
            v[5] = somaNoAno(pago + caixa, p);
            v[6] = somaNoAno(pago + caixa + QStringLiteral(" and substring(MMAA from 1 for 2) = :mm"), p);
            const Sete impresso = figuras(l);
            for (int j = 1; j < 7; ++j)
                ASSERT_EQ(impresso[size_t(j)], v[size_t(j)])
                    << chave.toStdString() << " tipo " << l.text("TIPO").toStdString() << " V" << j + 1;
            somar(naturezas[chave], v, 1);
        }
        // The natureza line carries the sum of its service types.
        for (int i = 0; i < linhas->rowCount(); ++i) {
            const report::Row l(linhas.get(), i);
            if (l.text(QStringLiteral("SIT")) != QLatin1String("000"))
                continue;
            const QString chave = l.text(QStringLiteral("ORGAO")) + l.text(QStringLiteral("NDESP"));
            Sete impresso = figuras(l);
            impresso[0] = {};
            ASSERT_EQ(impresso, naturezas.value(chave)) << chave.toStdString();
        }
        // The grand committed total is the commitments' sum net of annulments over the scope.
        TQr_Emi_Rel_ConsolidadoSIOPS rel;
        rel.setRows(linhas);
        rel.prepare();
        db::Params p{{QStringLiteral("m"), s.competencia}};
        const QString e = condicaoEscopo(s.escopo, s.grupoTrabalho,
                                         ColunasEscopo::deEmpenho(QStringLiteral("NEMP"), QStringLiteral("ORGAO")), p);
        const Currency esperado =
            somaNoAno(QStringLiteral("select sum(VALOR) from TBEMPENHO where MMAA <= :m") + e, p) -
            somaNoAno(QStringLiteral("select sum(VALOR) from TBESTORNOEMP where MMAA <= :m and EMPENHO in (select NEMP "
                                     "from TBEMPENHO where MMAA <= :m") +
                          e + QStringLiteral(")"),
                      p);
        EXPECT_EQ(rel.totalGeral()[1], esperado) << int(s.escopo);
    }
}

TEST_F(ConsolidacoesAnoGerado, ByFonteEqualsItsSumQueriesPerFonte)
{
    // The managing unit of the work group of most commitments, and every one.
    const QString ug = banco()
                           .value(QStringLiteral("select first 1 o.UND_GESTORA from TBEMPENHO e join TBORGAO o on "
                                                 "o.CODIGO = e.ORGAO group by 1 order by count(*) desc"))
                           .asString()
                           .trimmed();
    QStringList todas;
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select distinct UND_GESTORA from TBORGAO where UND_GESTORA is not null"));
        q.open();
        for (; !q.eof(); q.next())
            todas << q.field(0).asString().trimmed();
    }
    for (const QStringList& unidades : {QStringList{ug}, todas}) {
        const SelecaoReceitaDespesaFonte s{QStringLiteral("092021"), unidades, QStringLiteral("2")};
        const auto rd = consultaReceitaDespesaFonte(banco(), s);
        const auto ddr = consultaDDR(banco(), s);
        ASSERT_EQ(rd->rowCount(), ddr->rowCount());
        bool algum = false;
        for (int i = 0; i < rd->rowCount(); ++i) {
            const report::Row l(rd.get(), i), d(ddr.get(), i);
            db::Params p{{QStringLiteral("f"), l.text(QStringLiteral("CODIGO"))},
                         {QStringLiteral("c"), s.competencia},
                         {QStringLiteral("y"), QStringLiteral("2021")}};
            const QString u = MarcadoresDaLista(QStringLiteral("u"), unidades, p);
            const QString orgaos = QStringLiteral(" and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA in (") +
                                   u + QStringLiteral("))");
            const QString grupos =
                QStringLiteral("(select GRUPO_CONT from TBORGAO where UND_GESTORA in (") + u + QStringLiteral("))");
            const QString contas =
                QStringLiteral("(select CODIGO from TBPCONTAS where GRUPO_CONTA in ") + grupos + QStringLiteral(")");
            auto q = [&](const QString& sql) { return somaNoAno(sql, p); };
            const QString rec = QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 1 and OE = 1 and TPPAGO = :f "
                                               "and MMAA <= :c and CODCONTA in ") +
                                contas;
            const Currency arrecadada =
                q(rec + QStringLiteral(" and ((TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and "
                                       "TIPO_LAN_REC > 1))")) -
                q(rec + QStringLiteral(" and ((TPLANCAMENTO = 1 and TIPO_LAN_REC > 1) or (TPLANCAMENTO = 2 and "
                                       "TIPO_LAN_REC = 1))"));
            const QString sel = QStringLiteral("(select NEMP from TBEMPENHO where FONTE = :f and MMAA <= :c") + orgaos +
                                QStringLiteral(")");
            const Currency empenhado =
                q(QStringLiteral("select sum(VALOR) from TBEMPENHO where FONTE = :f and MMAA <= :c") + orgaos) -
                q(QStringLiteral("select sum(VALOR) from TBESTORNOEMP where MMAA <= :c and EMPENHO in ") + sel);
            const Currency liquidado =
                q(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO where MMAA <= :c and EMPENHO in ") + sel) -
                q(QStringLiteral("select sum(VALOR) from TBESTORNOLIQ where MMAA <= :c and EMPENHO in ") + sel);
            const QString pag =
                QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPPAGO = :f "
                               "and MMAA <= :c and NEMP in ") +
                sel;
            const Currency pago =
                q(pag + QStringLiteral(" and TPLANCAMENTO = 1")) - q(pag + QStringLiteral(" and TPLANCAMENTO = 2"));
            auto abertura = [&](const QString& contasLidas) {
                const QString a =
                    QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 0 and OE = 0 and TPPAGO = :f and "
                                   "TPLANCAMENTO in ") +
                    grupos;
                return q(a + QStringLiteral(" and CODCONTA in ") + contasLidas) -
                       q(a + QStringLiteral(" and CHAVE in ") + contasLidas);
            };
            const Currency anterior = abertura(QStringLiteral("(select CODIGO from TBPCONTAS where TIPOCONTA = '1')"));
            const Currency inicial = abertura(QStringLiteral(
                "(select CODIGO from TBPCONTAS where substring(CONTABIL_PCASP from 1 for 4) in ('1111','1132','2188') "
                "or substring(CONTABIL_PCASP from 1 for 7) in ('1138106','1138108','1138109','1138110','1138111'))"));
            const Currency restos =
                q(QStringLiteral("select sum(VALOR_RP_P + VALOR_RP_NP) from TBRESTOSAPG where MMAA <= :c and FONTE = "
                                 ":f") +
                  orgaos) -
                q(QStringLiteral("select sum(VALOR) from TBCANCEL_RESTOS where MMAA <= :c and NEMP || ANO in (select "
                                 "NEMP || ANO from TBRESTOSAPG where FONTE = :f") +
                  orgaos + QStringLiteral(")"));
            const QString tr =
                QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 3 and OE = 3 and TPPAGO = :f and MMAA <= :c");
            const Currency transf = q(tr + QStringLiteral(" and CHAVE in ") + contas) -
                                    q(tr + QStringLiteral(" and CODCONTA in ") + contas);
            const QString aj = QStringLiteral("select sum(VALOR) from TBCAIXA where RD = 4 and TPPAGO = :f and "
                                              "TPLANCAMENTO in ") +
                               grupos;
            const QString ajuste =
                QStringLiteral(" in (select CODIGO from TBPCONTAS where substring(CONTABIL_PCASP from 1 for 5) = "
                               "'82111')");
            const Currency ajustes =
                q(aj + QStringLiteral(" and CODCONTA") + ajuste) - q(aj + QStringLiteral(" and CHAVE") + ajuste);
            const std::pair<const char*, Currency> esperados[] = {
                {"VL_REC_PREV",
                 q(QStringLiteral("select sum(case when TIPO_LANC = 1 then VL_LEIATUAL else -VL_LEIATUAL end) from "
                                  "TBLOARECEITA where ANOLOA = :y and FONTE = :f and UND_GESTORA in (") +
                   u + QStringLiteral(")"))},
                {"VL_REC_ARREC", arrecadada},
                {"VL_DESP_PREV",
                 q(QStringLiteral("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = :y and FONTE = :f") +
                   orgaos)},
                {"VL_EMP", empenhado},
                {"VL_LIQ", liquidado},
                {"VL_PAGO", pago},
                {"VL_EXERC_ANT", anterior},
                {"VL_SALDO", arrecadada - pago + anterior},
            };
            for (const auto& [coluna, v] : esperados) {
                algum = algum || v != Currency();
                ASSERT_EQ(l.currency(QString::fromLatin1(coluna)), v)
                    << coluna << " " << l.text("CODIGO").toStdString();
            }
            const std::pair<const char*, Currency> ddrEsperados[] = {
                {"VL_SD_INICIAL", inicial},
                {"VL_REC_ARREC", arrecadada},
                {"VL_RP", restos},
                {"VL_EMP", empenhado},
                {"VL_TRANSF", transf},
                {"VL_AJUSTE", ajustes},
                {"VL_SALDO", inicial + arrecadada - restos - empenhado + transf + ajustes}};
            for (const auto& [coluna, v] : ddrEsperados)
                ASSERT_EQ(d.currency(QString::fromLatin1(coluna)), v)
                    << coluna << " " << d.text("CODIGO").toStdString();
        }
        EXPECT_TRUE(algum);
    }
}

} // namespace tavrin::test
