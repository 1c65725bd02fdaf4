// The legal limits over the small generated year at 10/2021: the expense of
// the education (kind 1) and health (kind 3) application rows by group
// against sums written here, their print from the execution screen,
// statement 01's totals against the receipts and commitments of the year,
// and statement 02's tax revenue against the forecast and receipts of the
// year and of a generated 2019, whose education statement writes other
// columns.
#include "BancoTeste.h"
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "PdfTools.h"
#include "TempProgramFolder.h"

#include "core/Contexto.h"
#include "execution/IndicesLegais.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/limites/AplicacaoRecursos.h"
#include "fiscal/limites/LimitesLegais.h"
#include "report/Render.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/TdmRelFinanceiro.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// The fonte group of a commitment, as the statement's group codes read it.
const QString kGrupoFonte = QStringLiteral(
    "case when cast(e.FONTE as integer) in (1, 111) then '01' when cast(e.FONTE as integer) in (18, 112) then '18' "
    "when cast(e.FONTE as integer) in (19, 113, 114) then '19' when cast(e.FONTE as integer) = 14 "
    "or cast(e.FONTE as integer) between 211 and 219 then '14' else '00' end");

// Liquidations less reversals up to the competência, by group code.
const QString kSqlDespesa = QStringLiteral(R"(
select g, sum(v) from (
  select cast(:prefixo as varchar(2)) || %1 g, l.VALOR v from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
   where l.MMAA <= :c and %2
  union all
  select cast(:prefixo as varchar(2)) || %1 g, -x.VALOR v from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO
   where x.MMAA <= :c and %2)
group by g order by g)");

const QString kSqlGerado = QStringLiteral(
    "select TIPO, sum(VALOR01) from TBREL01 where REL = '800' and OPERADOR = :cpf and TIPO starting with '2' "
    "group by TIPO order by TIPO");

class LimitesAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
        p.receitasFiscais = true;
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-limites.fdb"), p);
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    void SetUp() override
    {
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().CompetenciaAtual = QStringLiteral("102021");
        ctx().UnidadeGestora = QStringLiteral("201001");
        ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    }
    static std::map<QString, Currency> porGrupo(const QString& sql, const db::Params& p)
    {
        std::map<QString, Currency> v;
        db::Query q(BancoAno());
        q.setSql(sql);
        q.bind(p);
        q.open();
        for (; !q.eof(); q.next())
            v[q.field(0).asString().trimmed()] = q.field(1).asCurrency();
        return v;
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};
std::unique_ptr<TempProgramFolder> LimitesAnoGerado::pasta_;

} // namespace

TEST_F(LimitesAnoGerado, DespesaDeEducacaoESaudePorGrupo)
{
    const struct {
        int tipo;
        const char* prefixo;
        const char* condicao;
    } casos[] = {
        {1, "21",
         "e.FUNCAO = '12' and e.SUBFUNCAO in ('361', '365', '366', '367') and e.FONTE in ('18', '19', '112', '113', "
         "'114', '115')"},
        {3, "23", "e.FUNCAO = '10' and e.FONTE not in ('212', '213', '214', '215')"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        GerarAplicacaoRecursosEducacaoSaude(BancoAno(), c.tipo, ctx().CpfOperador, ctx().CompetenciaAtual,
                                            ctx().VersaoReceita);
        const auto esperado = porGrupo(kSqlDespesa.arg(kGrupoFonte, QString::fromLatin1(c.condicao)),
                                       {{"prefixo", QString::fromLatin1(c.prefixo)}, {"c", ctx().CompetenciaAtual}});
        const auto gerado = porGrupo(kSqlGerado, {{"cpf", ctx().CpfOperador}});
        EXPECT_FALSE(esperado.empty());
        EXPECT_EQ(gerado, esperado);
    }
}

TEST_F(LimitesAnoGerado, IndiceDoMagisterioImprimeAsLinhas)
{
    ligarAplicacaoRecursosEducacaoSaude();
    GerarAplicacaoRecursosEducacaoSaude(BancoAno(), 1, ctx().CpfOperador, ctx().CompetenciaAtual, ctx().VersaoReceita);
    const auto grupos = porGrupo(kSqlGerado, {{"cpf", ctx().CpfOperador}});
    ASSERT_FALSE(grupos.empty());
    QTemporaryDir dir;
    QString texto;
    CalcularIndicesLegais(BancoAno(), {kIndiceMagisterio}, ctx().CpfOperador, ctx().CompetenciaAtual,
                          [&](report::Report& r) {
                              const QString pdf = dir.filePath(QStringLiteral("magisterio.pdf"));
                              ASSERT_TRUE(report::writePdf(r.prepare(), pdf));
                              texto = pdfText(pdf).simplified();
                          });
    geradoresIndicesLegais() = {};
    EXPECT_TRUE(texto.contains(QStringLiteral("APLICAÇÃO DE RECURSOS NA EDUCAÇÃO - MAGISTÉRIO")));
    db::Query q(BancoAno());
    EXPECT_EQ(BancoAno()
                  .value(QStringLiteral("select count(*) from TBREL01 where REL = '800' and OPERADOR = :cpf"),
                         {{"cpf", ctx().CpfOperador}})
                  .asInteger(),
              0); // the route deletes its rows afterwards
    // Every row of the statement prints its amount.
    GerarAplicacaoRecursosEducacaoSaude(BancoAno(), 1, ctx().CpfOperador, ctx().CompetenciaAtual, ctx().VersaoReceita);
    q.setSql(QStringLiteral("select VALOR01 from TBREL01 where REL = '800' and OPERADOR = :cpf"));
    q.bind("cpf", ctx().CpfOperador);
    q.open();
    int linhas = 0;
    for (; !q.eof(); q.next(), ++linhas)
        EXPECT_TRUE(texto.contains(q.field("VALOR01").asCurrency().format())) << linhas;
    EXPECT_GT(linhas, 0);
}

TEST_F(LimitesAnoGerado, ExecucaoOrcamentariaConfereComAsSomasDoAno)
{
    auto modulo = TdmRelFinanceiro::criar();
    EmissaoLimites e(BancoAno());
    e.modo = 3;
    QTemporaryDir dir;
    e.pasta = dir.path();
    QString texto;
    e.saida = [&](report::Report& r, const QString& arquivo) {
        ASSERT_TRUE(report::writePdf(r.prepare(), arquivo));
        texto = pdfText(arquivo).simplified();
    };
    e.emitir(1);
    // Net budget revenue of the accounts of poder '2' and above, codes of
    // current, capital and intra-budget revenue, less the FUNDEB and other deductions.
    const Currency receita =
        BancoAno()
            .value(QStringLiteral(
                       "select sum(case when TPLANCAMENTO = 1 and TIPO_LAN_REC = 1 then VALOR "
                       "when TPLANCAMENTO = 2 and TIPO_LAN_REC = 1 then -VALOR "
                       "when TPLANCAMENTO = 1 and TIPO_LAN_REC in (3, 4, 5) then -VALOR "
                       "when TPLANCAMENTO = 2 and TIPO_LAN_REC in (3, 4, 5) then VALOR else 0 end) from TBCAIXA "
                       "where RD = 1 and OE = 1 and MMAA <= :c and CODCONTA in (select CODIGO from TBPCONTAS where "
                       "GRUPO_CONTA in (select GRUPO_CONT from TBORGAO where PODER >= '2')) and CODRECEITA in "
                       "(select CODIGO from TBRECEITA where VERSAO = :v and substring(CODIGOSTN from 1 for 1) in "
                       "('1', '2', '7', '8'))"),
                   {{"c", ctx().CompetenciaAtual}, {"v", ctx().VersaoReceita.toInt()}})
            .asCurrency();
    const Currency despesa =
        BancoAno()
            .value(QStringLiteral("select (select coalesce(sum(VALOR), 0) from TBEMPENHO where MMAA <= :c and "
                                  "substring(NDESP from 1 for 1) in ('3', '4')) - (select coalesce(sum(x.VALOR), 0) "
                                  "from TBESTORNOEMP x join TBEMPENHO e on e.NEMP = x.EMPENHO where x.MMAA <= :c "
                                  "and e.MMAA <= :c and substring(e.NDESP from 1 for 1) in ('3', '4')) from "
                                  "RDB$DATABASE"),
                   {{"c", ctx().CompetenciaAtual}})
            .asCurrency();
    EXPECT_FALSE(receita.isZero());
    EXPECT_EQ(e.valoresGrafico.ValorGrafico1, receita);
    EXPECT_EQ(e.valoresGrafico.ValorGrafico2, despesa);
    const QuadroLimite& q = e.ultimoQuadro;
    // (c) = (a) + (b) on every line; no revenue under the legislative.
    for (const BlocoQuadro& b : q.blocos)
        for (const LinhaQuadroLimite& l : b.linhas) {
            const auto v = [&](int i) { return *Currency::parse(l.valores.at(i)); };
            EXPECT_EQ(v(2), v(0) + v(1)) << l.legenda.toStdString();
            if (b.titulo == QLatin1String("Receita Arrecadada"))
                EXPECT_EQ(l.valores.at(3), QStringLiteral("0,00"));
            else
                EXPECT_EQ(v(4), v(2) + v(3)) << l.legenda.toStdString();
        }
    EXPECT_EQ(q.blocos.at(0).linhas.back().valores.at(4), receita.format());
    EXPECT_EQ(q.blocos.at(1).linhas.back().valores.at(4), despesa.format());
    EXPECT_TRUE(texto.contains(receita.format()));
    EXPECT_TRUE(texto.contains(despesa.format()));
}

TEST_F(LimitesAnoGerado, ReceitaDeImpostosConfereComAPrevisaoEAArrecadacaoDoAno)
{
    // The tax and transfer codes of the total line of each edition's
    // education statement (2019 also counts the ICMS relief, 17180611).
    const QStringList comuns = {QStringLiteral("1118011"),  QStringLiteral("1118014"),  QStringLiteral("1118023"),
                                QStringLiteral("1113"),     QStringLiteral("17180121"), QStringLiteral("17180131"),
                                QStringLiteral("17180141"), QStringLiteral("17280111"), QStringLiteral("17280131"),
                                QStringLiteral("17180151"), QStringLiteral("17280121"), QStringLiteral("1115011")};
    const struct {
        int ano;
        QStringList prefixos;
    } casos[] = {{2019, comuns + QStringList{QStringLiteral("17180611")}}, {2021, comuns}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ano);
        std::unique_ptr<db::Database> outroAno;
        db::Database* banco = &BancoAno();
        if (c.ano != 2021) {
            outroAno = std::make_unique<db::Database>();
            gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
            p.ano = c.ano;
            p.receitasFiscais = true;
            abrirAnoGerado(*outroAno, pasta_->path() + QStringLiteral("ano-gerado-limites-%1.fdb").arg(c.ano), p);
            banco = outroAno.get();
        }
        ctx().CompetenciaAtual = QStringLiteral("10%1").arg(c.ano);
        db::Params p{
            {"ano", QString::number(c.ano)}, {"v", ctx().VersaoReceita.toInt()}, {"c", ctx().CompetenciaAtual}};
        QStringList condicoes;
        for (int i = 0; i < c.prefixos.size(); ++i) {
            condicoes << QStringLiteral("CODIGOSTN starting with :p%1").arg(i);
            p.emplace_back(QStringLiteral("p%1").arg(i), c.prefixos[i]);
        }
        const QString codigos = QStringLiteral("select CODIGO from TBRECEITA where VERSAO = :v and (%1)")
                                    .arg(condicoes.join(QStringLiteral(" or ")));
        const Currency previsao =
            banco
                ->value(QStringLiteral("select coalesce(sum(VL_LEIATUAL), 0) from TBLOARECEITA where TIPO_LANC = 1 "
                                       "and ANOLOA = :ano and CODIGO in (%1)")
                            .arg(codigos),
                        p)
                .asCurrency();
        const Currency arrecadada =
            banco
                ->value(QStringLiteral("select coalesce(sum(case TPLANCAMENTO when 1 then VALOR when 2 then -VALOR "
                                       "end), 0) from TBCAIXA where RD = 1 and OE = 1 and TIPO_LAN_REC = 1 and MMAA "
                                       "<= :c and CODRECEITA in (%1)")
                            .arg(codigos),
                        p)
                .asCurrency();
        EXPECT_FALSE(previsao.isZero());
        EXPECT_FALSE(arrecadada.isZero());

        EmissaoLimites e(*banco);
        e.saida = [](report::Report&, const QString&) {};
        e.emitir(2);
        EXPECT_EQ(e.valoresGrafico.ValorGrafico1, previsao);
        EXPECT_EQ(e.valoresGrafico.ValorGrafico2, arrecadada);
        const QString percentual = percentualAnexo(arrecadada, previsao)->rounded(2).format();
        const QString total = QStringLiteral("3 - TOTAL DA RECEITA DE IMPOSTOS");
        int linhasTotal = 0;
        for (const LinhaQuadroLimite& l : e.ultimoQuadro.blocos.at(0).linhas)
            if (l.legenda.startsWith(total)) {
                ++linhasTotal;
                EXPECT_TRUE(l.negrito);
                EXPECT_EQ(l.valores.join(u'|').toStdString(),
                          (QStringList{previsao.format(), arrecadada.format(), percentual}.join(u'|').toStdString()));
            }
        EXPECT_EQ(linhasTotal, 1);
    }
}

} // namespace tavrin::test
