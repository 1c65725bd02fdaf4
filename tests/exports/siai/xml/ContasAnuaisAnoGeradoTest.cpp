// contas_anuais.xml on a generated 2021 year, 2020 beside it (small preset, the program's
// revenue edition) whose journal is written, whose monthly totals are
// updated to December for every body and whose DCASP statements are
// computed as the annual balance computes them: the statement blocks carry
// the stored rows, the Lei 4.320 blocks the budget and the monthly totals,
// read back against SQL sums.
#include "DemonstracoesTeste.h"
#include "LeituraXML.h"
#include "TempProgramFolder.h"

#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "exports/siai/xml/BlocosDCASP.h"
#include "exports/siai/xml/BlocosDividaRestos.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "shell/ConsultasSaldo.h"
#include "shell/ListaCodigos.h"

#include <QDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

Currency valorXML(const QString& texto)
{
    return *Currency::parse(texto);
}

// The sum of the leaves named `nome` under `caminho`.
Currency soma(const XMLLido& x, const QString& caminho, QStringView nome)
{
    Currency total;
    for (const ElementoLido& e : x.folhas(caminho))
        if (e.nome == nome)
            total += valorXML(e.texto);
    return total;
}

std::vector<std::vector<db::Value>> linhas(db::Database& banco, const QString& sql, const db::Params& p = {})
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(p);
    q.open();
    return q.rows();
}

class ContasAnuaisAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().CpfOperador = QStringLiteral("52998224725");
        // 2020 beside 2021, so the statements carry the previous exercise too.
        const QStringList unidades = gerarAnosComDiario(*pasta_, 23, banco_, anterior_);
        atualizacao::ParametrosAtualizacao pa;
        pa.competencia = QStringLiteral("122021");
        pa.indiceEscopo = atualizacao::ComIncorporacoes;
        pa.cpfOperador = ctx().CpfOperador;
        const atualizacao::ResultadoAtualizacao ra = atualizacao::AtualizacaoMensal(*banco_, pa).executar();
        ASSERT_TRUE(ra.concluida) << ra.mensagem.toStdString();
        atualizarDemonstracoesDezembro(*banco_, unidades);

        arquivos_ = std::make_unique<PastaArquivosTeste>(QStringLiteral("siai"), QStringLiteral("ano-gerado"));
        // The units as the unit dialog's list gives them, quoted.
        unidades_ = CodigosDaLista(unidades.join(u','));
        const ParametrosContasAnuais p{
            arquivos_->path(), 2021, unidades_, QStringLiteral("52998224725"), QStringLiteral("1.0"),
            // The manager of the last unit chosen, as the launcher takes it.
            cpfGestorUnidade(*banco_, unidades_.last()), QStringLiteral("122021"), QStringLiteral("2")};
        const ResultadoContasAnuais r = GerarXMLContasAnuais(*banco_, p);
        ASSERT_TRUE(r.ok) << r.falhas.join(u'\n').toStdString();
        // 2020 is read beside 2021.
        EXPECT_EQ(r.avisos, QStringList());
        xml_ = std::make_unique<XMLLido>(lerXML(arquivos_->arquivo(kArquivoContasAnuais)));
    }
    static void TearDownTestSuite()
    {
        xml_.reset();
        arquivos_.reset();
        banco_.reset();
        anterior_.reset();
        pasta_.reset();
    }

    static std::unique_ptr<TempProgramFolder> pasta_;
    static std::unique_ptr<db::Database> banco_, anterior_;
    static std::unique_ptr<PastaArquivosTeste> arquivos_;
    static std::unique_ptr<XMLLido> xml_;
    static QStringList unidades_;
};

QStringList ContasAnuaisAnoGerado::unidades_;

std::unique_ptr<TempProgramFolder> ContasAnuaisAnoGerado::pasta_;
std::unique_ptr<db::Database> ContasAnuaisAnoGerado::banco_;
std::unique_ptr<db::Database> ContasAnuaisAnoGerado::anterior_;
std::unique_ptr<PastaArquivosTeste> ContasAnuaisAnoGerado::arquivos_;
std::unique_ptr<XMLLido> ContasAnuaisAnoGerado::xml_;

} // namespace

TEST_F(ContasAnuaisAnoGerado, TheFileIsValidAndEachVariationPairIsItsStatementRow)
{
    ASSERT_EQ(xml_->erro, QString());
    EXPECT_EQ(errosEsquema(arquivos_->arquivo(kArquivoContasAnuais)), QString());

    const QString bloco = QStringLiteral("remessa/anexo15/anexoDados15/blocoAA15/");
    int comValor = 0;
    for (const ParXML& p : paresVariacoesPatrimoniais()) {
        SCOPED_TRACE(p.stem);
        const auto rows = linhas(*banco_,
                                 QStringLiteral("select VALOR01, VALOR02 from TBREL_CONTABIL where "
                                                "RELATORIO = 4 and REFERENCIA2 = :chave order by TIPO, "
                                                "SEQUENCIA"),
                                 {{"chave", p.chave.texto}});
        const Currency atual = rows.empty() ? Currency() : rows[0][0].asCurrency();
        const Currency anterior = rows.empty() ? Currency() : rows[0][1].asCurrency();
        EXPECT_EQ(valorXML(xml_->texto(bloco + QLatin1String(p.stem) + QStringLiteral("Atual"))), atual);
        EXPECT_EQ(valorXML(xml_->texto(bloco + QLatin1String(p.stem) + QStringLiteral("Anterior"))), anterior);
        comValor += !atual.isZero();
    }
    // The year has patrimonial variations to carry.
    EXPECT_GT(comValor, 5);
}

TEST_F(ContasAnuaisAnoGerado, TheBalanceSheetSummaryAndFontesAreTheStoredRows)
{
    const auto resumo =
        linhas(*banco_, QStringLiteral("select VALOR01, VALOR02 from TBREL_CONTABIL where RELATORIO = 3 "
                                       "and TIPO = '03' and REFERENCIA1 = '' order by SEQUENCIA"));
    ASSERT_EQ(resumo.size(), 4u);
    const QString b = QStringLiteral("remessa/anexo14/anexoDados14/blocoBA14/");
    const char* stems[] = {"valorAtivoFinanceiro", "valorAtivoPermanente", "valorPassivoFinanceiro",
                           "valorPassivoPermanente"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(stems[i]);
        EXPECT_EQ(valorXML(xml_->texto(b + QLatin1String(stems[i]) + QStringLiteral("Atual"))),
                  resumo[i][0].asCurrency());
        EXPECT_EQ(valorXML(xml_->texto(b + QLatin1String(stems[i]) + QStringLiteral("Anterior"))),
                  resumo[i][1].asCurrency());
    }

    Currency atual;
    int fontes = 0;
    for (const ElementoLido& e : xml_->folhas(QStringLiteral("remessa/anexo14/anexoDados14/fontesRecursosA14")))
        if (e.nome == u"valorexercicioatual") {
            atual += valorXML(e.texto);
            ++fontes;
        }
    EXPECT_GT(fontes, 0);
    EXPECT_EQ(atual, banco_
                         ->value(QStringLiteral("select coalesce(sum(VALOR01), 0) from TBREL_CONTABIL where "
                                                "RELATORIO = 3 and REFERENCIA1 starting with 'FT-'"))
                         .asCurrency());
}

TEST_F(ContasAnuaisAnoGerado, TheLei4320BlocksAddUpToTheBudgetAndTheMonthlyTotals)
{
    db::Database& b = *banco_;
    const Currency executado = b.value(QStringLiteral("select sum(coalesce(VL_VEMES, 0) + coalesce(VL_VEATMES, 0)) "
                                                      "from TBLOADESPESAS where ANOLOA = '2021'"))
                                   .asCurrency();
    ASSERT_GT(executado, Currency());

    EXPECT_EQ(soma(*xml_, QStringLiteral("remessa/anexo02"), u"valorDespesa"),
              b.value(QStringLiteral("select sum(coalesce(VLEMPMES, 0) + coalesce(VLEMPATEMES, 0)) from TBDESPFOR "
                                     "where REL = '200'"))
                  .asCurrency());
    EXPECT_EQ(soma(*xml_, QStringLiteral("remessa/anexo07"), u"valorProjeto") +
                  soma(*xml_, QStringLiteral("remessa/anexo07"), u"valorAtividade"),
              executado);
    EXPECT_EQ(soma(*xml_, QStringLiteral("remessa/anexo08"), u"valorOrdinario") +
                  soma(*xml_, QStringLiteral("remessa/anexo08"), u"valorVinculado"),
              executado);
    EXPECT_EQ(soma(*xml_, QStringLiteral("remessa/anexo11"), u"valorRealizada"), executado);

    // anexo06 and anexo09 leave out organ 99 and the special operations (programme 0000 or an action of
    // type E); anexo09 the functions it has no element for.
    const QString projetosEAtividades =
        QStringLiteral(" and PROGRAMA <> '0000' and ACAO in (select CODIGO from TBACAO where TIPO in ('P', 'A'))");
    Currency anexo09;
    for (const FuncaoAnexo09& f : funcoesAnexo09())
        anexo09 += soma(*xml_, QStringLiteral("remessa/anexo09"), QString::fromLatin1(f.elemento));
    std::vector<db::Value> funcoes;
    for (const FuncaoAnexo09& f : funcoesAnexo09())
        funcoes.emplace_back(QString::fromLatin1(f.funcao));
    db::Query q(b);
    q.setSql(QStringLiteral("select sum(coalesce(VL_VEMES, 0) + coalesce(VL_VEATMES, 0)) from TBLOADESPESAS "
                            "where ANOLOA = '2021' and substring(ORGAO from 1 for 2) <> '99' and FUNCAO in "
                            "(:funcoes)") +
             projetosEAtividades);
    q.bindList(QStringLiteral("funcoes"), funcoes);
    q.open();
    EXPECT_EQ(anexo09, q.field(0).asCurrency());
    const Currency anexo06 = soma(*xml_, QStringLiteral("remessa/anexo06"), u"valorProjeto") +
                             soma(*xml_, QStringLiteral("remessa/anexo06"), u"valorAtividade");
    EXPECT_EQ(anexo06, b.value(QStringLiteral("select sum(coalesce(VL_VEMES, 0) + coalesce(VL_VEATMES, 0)) from "
                                              "TBLOADESPESAS where ANOLOA = '2021' and substring(ORGAO from 1 for "
                                              "2) <> '99' and FUNCAO <> '99'") +
                               projetosEAtividades)
                           .asCurrency());
    // A generated year has special operations, so the test tells the two readings apart.
    EXPECT_GT(b.value(QStringLiteral("select sum(coalesce(VL_VEMES, 0) + coalesce(VL_VEATMES, 0)) from TBLOADESPESAS "
                                     "where ANOLOA = '2021' and (PROGRAMA = '0000' or ACAO in (select CODIGO from "
                                     "TBACAO where TIPO = 'E'))"))
                  .asCurrency(),
              Currency());

    // The first level carries the whole collected revenue, net of its deductions.
    Currency nivel1;
    std::size_t niveis1 = 0;
    const auto receitas = xml_->folhas(QStringLiteral("remessa/anexo10/anexoDados10/receitasA10"));
    for (std::size_t i = 0; i + 2 < receitas.size(); i += 3)
        if (receitas[i].texto.mid(1) == QStringLiteral("000000000")) {
            nivel1 += valorXML(receitas[i + 2].texto);
            ++niveis1;
        }
    EXPECT_GT(niveis1, 0u);
    EXPECT_EQ(nivel1, b.value(QStringLiteral("select sum(case when (c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1) "
                                             "or (c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC > 1) then c.VALOR "
                                             "when c.TPLANCAMENTO in (1, 2) then -c.VALOR else 0 end) from TBCAIXA "
                                             "c join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :v "
                                             "where c.RD = 1 and c.OE = 1 and c.MMAA <= '122021'"),
                              {{"v", kVersaoReceitaPadrao}})
                          .asCurrency());
    // The listings' work rows are gone.
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from TBREL01 where OPERADOR = :o and REL in (:r1, :r6, :r7, "
                                     ":r8, :r9)"),
                      {{"o", ctx().CpfOperador},
                       {"r1", kRelAnexo01},
                       {"r6", kRelAnexo06},
                       {"r7", kRelAnexo07},
                       {"r8", kRelAnexo08},
                       {"r9", kRelAnexo09}})
                  .asInt(),
              0);
}

TEST_F(ContasAnuaisAnoGerado, TheRestosAPagarAndTheBalancoFinanceiroAddUpToTheirTables)
{
    db::Database& b = *banco_;
    int inscritos = 0;
    for (const ElementoLido& e : xml_->elementos)
        inscritos += e.caminho.startsWith(u"remessa/quadro02/quadroDados02/inscritosQ02") && e.nome == u"unidadeQ02";
    const int restos = b.value(QStringLiteral("select count(*) from TBRESTOSAPG")).asInt();
    EXPECT_GT(restos, 0);
    EXPECT_EQ(inscritos, restos);

    const Currency pagos = b.value(QStringLiteral("select sum(case when TPLANCAMENTO = 1 then 1 else -1 end * "
                                                  "(coalesce(VL_PG_RPP, 0) + coalesce(VL_PG_RPNP, 0))) from TBCAIXA "
                                                  "where RD = 2 and OE = 2"))
                               .asCurrency();
    EXPECT_GT(pagos, Currency());
    EXPECT_EQ(soma(*xml_, QStringLiteral("remessa/quadro01"), u"pagos"), pagos);

    // The budget revenue and expense of the fixed groups and of the "outras
    // destinações" lists are the journal's, read at the fonte each kind of
    // line carries.
    QStringList codigos = fontesOutrasDestinacoes();
    for (const GrupoFonteAnexo13& g : gruposFonteAnexo13())
        codigos << g.tresDigitos;
    std::vector<db::Value> lista(codigos.begin(), codigos.end()), unidades(unidades_.begin(), unidades_.end());
    // Credits less debits of the account's lines of the listed fontes.
    auto somaDiario = [&](const QString& conta, int posicao, const QString& linhas) {
        db::Query q(b);
        q.setSql(QStringLiteral("select sum(case when DC = 2 then VALOR else -VALOR end) from TBLANCONTABIL "
                                "where CONTABIL = :conta and MMAA <= :limite and UND_GESTORA in (:unidades) "
                                "and substring(REFERENCIA from %1 for 3) in (:codigos) and (%2)")
                     .arg(posicao)
                     .arg(linhas));
        q.bind({{"conta", conta}, {"limite", QStringLiteral("122021")}});
        q.bindList(QStringLiteral("unidades"), unidades);
        q.bindList(QStringLiteral("codigos"), lista);
        q.open();
        return q.field(0).asCurrency();
    };
    // The Atual leaves of the fixed groups (by their stem) and of the list.
    auto somaAtual = [&](QStringView grupos, QStringView lista) {
        Currency total;
        for (const ElementoLido& e : xml_->folhas(QStringLiteral("remessa/anexo13/anexoDados13")))
            if ((e.nome.startsWith(grupos) || e.nome == lista) && e.nome.endsWith(u"Atual"))
                total += valorXML(e.texto);
        return total;
    };
    const Currency receita = somaDiario(QStringLiteral("621200000"), 12, QStringLiteral("1 = 1"));
    EXPECT_GT(receita, Currency());
    EXPECT_EQ(somaAtual(u"valorReceitaOrcamentaria", u"valorIngressosOutraDestinacaoRecursosAtual"), receita);
    const Currency despesa =
        somaDiario(QStringLiteral("622920101"), 13,
                   QStringLiteral("(DC = 2 and HISTORICO starting with 'Des') or (DC = 1 and HISTORICO starting with "
                                  "'Anu')"));
    EXPECT_GT(despesa, Currency());
    EXPECT_EQ(somaAtual(u"valorDespesaOrcamentaria", u"valorDispendiosOutraDestinacaoRecursosAtual"), despesa);
    // The expense of the previous exercise is read from its own database.
    EXPECT_NE(xml_->texto(QStringLiteral("remessa/anexo13/anexoDados13/blocoADispendiosA13/"
                                         "valorDespesaOrcamentariaOrdinariaAnterior")),
              QStringLiteral("0.00"));
}

} // namespace tavrin::test

namespace tavrin::test {

TEST_F(ContasAnuaisAnoGerado, TheQuadrosAddUpToTheBankBalancesTheBudgetAndTheLiquidations)
{
    db::Database& b = *banco_;
    // The bank balances before the next year, summed from the cash rows themselves.
    Currency bancos;
    for (const auto& l : linhas(b, QStringLiteral("select CODIGO from TBPCONTAS where TIPOCONTA = '1' and CONTA is "
                                                  "not null")))
        bancos += b.value(SqlSaldoContaLinhas(false, false), {{"conta", l[0].asInt()}, {"data", QDate(2022, 1, 1)}})
                      .asCurrency();
    EXPECT_EQ(soma(*xml_, QStringLiteral("remessa/quadro03"), u"saldoCorrente") +
                  soma(*xml_, QStringLiteral("remessa/quadro03"), u"saldoInvestimentos"),
              bancos);
    EXPECT_FALSE(xml_->filhos(QStringLiteral("remessa/quadro03/quadroDados03/contasQ03")).isEmpty());

    const Currency inicial =
        b.value(QStringLiteral("select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '2021'")).asCurrency();
    EXPECT_GT(inicial, Currency());
    EXPECT_EQ(*Currency::parse(xml_->texto(QStringLiteral("remessa/quadro05/quadroDados05/dotacaoOrcamentariaQ05/"
                                                          "orcamentoInicialLOA"))),
              inicial);

    const Currency liquidado =
        b.value(QStringLiteral("select (select coalesce(sum(VALOR), 0) from TBLIQUIDACAO) - (select "
                               "coalesce(sum(VALOR), 0) from TBESTORNOLIQ) from RDB$DATABASE"))
            .asCurrency();
    EXPECT_GT(liquidado, Currency());
    EXPECT_EQ(soma(*xml_, QStringLiteral("remessa/quadro12"), u"valorLiquidado"), liquidado);
}

} // namespace tavrin::test
