// The DCA workbook filled from the small generated year of 2020 (12/2020,
// the journal written by the engine first): every mapped cell against a sum
// of its own in SQL, zero balances leaving the template's cell, the
// financeiro/permanente cells written even when zero, the result copied
// from the recomputed variações sheet, the parts not touched copied as
// they were; and the 2018 cells from MSC_FP on a year database past the
// step that dropped the conta-corrente columns.
#include "AnosGeradosTeste.h"
#include "PlanilhaDCATeste.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/LancamentosExercicio.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/siconfi/MapasDCA.h"
#include "exports/siconfi/PreenchimentoDCA.h"
#include "office/FormulasPlanilha.h"
#include "office/XlsxReader.h"
#include "shell/Bancos.h"
#include "shell/CadeiaVersao.h"
#include "shell/CriacaoBancoAno.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <regex>
#include <set>
#include <stdexcept>

namespace tavrin::test {

namespace {

// One prefix's balance, debits minus credits, written apart from the
// program's grouped pass: a line counts when its month is not after the
// competência (text order, as MMAA is compared) and, for the variações,
// when it is no closing entry.
const QString kSqlSaldo = QStringLiteral(R"(
select coalesce(sum(case DC when 1 then VALOR else -VALOR end), 0)
  from TBLANCONTABIL
 where CONTABIL starting with :prefixo and MMAA <= :competencia and DC in (1, 2) %1)");
const QString kSemEncerramento = QStringLiteral("and (HISTORICO is null or HISTORICO not starting with 'Encer')");
// One financeiro/permanente cell, debits minus credits.
const QString kSqlBloco = QStringLiteral(R"(
select coalesce(sum(case DC when 1 then VALOR else -VALOR end), 0)
  from TBLANCONTABIL
 where MMAA <= :competencia and DC in (1, 2) and MSC_FP = :msc and (%1) %2)");

Currency saldoSql(db::Transaction& t, const QString& prefixo, const QString& competencia, bool variacoes)
{
    db::Query q(BancoAno(), &t);
    q.setSql(kSqlSaldo.arg(variacoes ? kSemEncerramento : QString()));
    q.bind(QStringLiteral("prefixo"), prefixo);
    q.bind(QStringLiteral("competencia"), competencia);
    q.open();
    const Currency devedor = q.field(0).asCurrency();
    const QChar classe = prefixo.front();
    return classe == u'1' || classe == u'3' ? devedor : -devedor;
}

Currency blocoSql(db::Transaction& t, const CelulaBlocoDCA& b, const QString& competencia)
{
    QStringList grupos;
    for (const QString& g : b.grupos)
        grupos << QStringLiteral("CONTABIL starting with '%1'").arg(g);
    QString fora;
    if (b.comExclusoes)
        fora = QStringLiteral("and substring(CONTABIL from 1 for 5) not in ('%1')")
                   .arg((b.ativo ? exclusoesAtivoDCA() : exclusoesPassivoDCA()).join(QStringLiteral("', '")));
    db::Query q(BancoAno(), &t);
    q.setSql(kSqlBloco.arg(grupos.join(QStringLiteral(" or ")), fora));
    q.bind(QStringLiteral("competencia"), competencia);
    q.bind(QStringLiteral("msc"), QString(b.msc));
    q.open();
    const Currency devedor = q.field(0).asCurrency();
    return b.ativo ? devedor : -devedor;
}

Currency lido(const office::Sheet& s, int linha)
{
    const QString texto = s.text(linha, kColunaValorDCA);
    const auto n = office::numeroDaCelula(texto);
    EXPECT_TRUE(n.has_value()) << s.name().toStdString() << " B" << linha << " = \"" << texto.toStdString() << "\"";
    return n.value_or(Currency());
}

const office::Sheet& folha(const office::Workbook& wb, const QString& nome)
{
    for (int i = 0; i < wb.sheetCount(); ++i)
        if (wb.sheet(i).name() == nome)
            return wb.sheet(i);
    throw std::runtime_error("sem a folha " + nome.toStdString());
}

std::string estilo(const std::string& folha, int linha)
{
    std::smatch m;
    const std::regex r("<c r=\"B" + std::to_string(linha) + "\"[^>]* s=\"([0-9]+)\"");
    return std::regex_search(folha, m, r) ? m.str(1) : std::string();
}

Currency marca()
{
    return Currency::fromUnits(std::int64_t(kMarcaDCA));
}

// One revenue code's movements of the given kinds up to the competência,
// entries less reversals, through the revenue codes of the default edition.
Currency receitaSql(db::Transaction& t, const QString& codigo, const QString& tipos, const QString& competencia)
{
    db::Query q(BancoAno(), &t);
    q.setSql(QStringLiteral(R"(
select coalesce(sum(case TPLANCAMENTO when 1 then VALOR else -VALOR end), 0) from TBCAIXA
 where RD = 1 and OE = 1 and TPLANCAMENTO in (1, 2) and TIPO_LAN_REC in (%1) and MMAA <= :competencia
   and CODRECEITA in (select CODIGO from TBRECEITA where CODIGOSTN starting with :codigo and VERSAO = :versao))")
                 .arg(tipos));
    q.bind(QStringLiteral("competencia"), competencia);
    q.bind(QStringLiteral("codigo"), codigo);
    q.bind(QStringLiteral("versao"), QString::number(kVersaoReceitaPadrao));
    q.open();
    return q.field(0).asCurrency();
}

// The five columns of the commitments `onde` selects, each sum apart,
// every month.
std::array<Currency, 5> despesaSql(db::Transaction& t, const QString& onde)
{
    const auto soma = [&](const QString& sql) {
        db::Query q(BancoAno(), &t);
        q.setSql(sql);
        q.open();
        return q.field(0).asCurrency();
    };
    const QString emp = QStringLiteral("(select NEMP from TBEMPENHO where %1)").arg(onde);
    const Currency empenhado =
        soma(QStringLiteral("select coalesce(sum(VALOR), 0) from TBEMPENHO where %1").arg(onde)) -
        soma(QStringLiteral("select coalesce(sum(VALOR), 0) from TBESTORNOEMP where EMPENHO in %1").arg(emp));
    const Currency liquidado =
        soma(QStringLiteral("select coalesce(sum(VALOR), 0) from TBLIQUIDACAO where EMPENHO in %1").arg(emp)) -
        soma(QStringLiteral("select coalesce(sum(VALOR), 0) from TBESTORNOLIQ where EMPENHO in %1").arg(emp));
    const QString caixa = QStringLiteral(
        "select coalesce(sum(VL_EMP), 0) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = %1 and NEMP in %2");
    const Currency pago = soma(caixa.arg(1).arg(emp)) - soma(caixa.arg(2).arg(emp));
    if (pago < empenhado)
        return {empenhado, liquidado, pago, empenhado - liquidado, liquidado - pago};
    return {empenhado, liquidado, pago, Currency(), Currency()};
}

// The nine columns of the restos a pagar `onde` selects, each sum apart,
// the movements reaching their resto through number and year as text.
std::array<Currency, 9> restosSql(db::Transaction& t, const QString& onde, int ano)
{
    const auto soma = [&](const QString& sql) {
        db::Query q(BancoAno(), &t);
        q.setSql(sql);
        q.open();
        return q.field(0).asCurrency();
    };
    const QString y = QString::number(ano - 1);
    const QString np = ano >= 2019 ? QStringLiteral("VALOR_RP_NP > 0 and ") : QString();
    const QString rp = QStringLiteral("(select NEMP || ANO from TBRESTOSAPG where %1)").arg(onde);
    const auto inscrito = [&](const char* coluna, const char* comparacao, const QString& cond) {
        return soma(QStringLiteral("select coalesce(sum(%1), 0) from TBRESTOSAPG where %2 ANO %3 '%4' and %5")
                        .arg(QLatin1String(coluna), cond, QLatin1String(comparacao), y, onde));
    };
    const auto pago = [&](const char* coluna) {
        const QString sql = QStringLiteral("select coalesce(sum(%1), 0) from TBCAIXA where RD = 2 and OE = 2 and "
                                           "TPLANCAMENTO = %2 and NEMP_RP || ANO_RP in %3");
        return soma(sql.arg(QLatin1String(coluna)).arg(1).arg(rp)) -
               soma(sql.arg(QLatin1String(coluna)).arg(2).arg(rp));
    };
    const auto cancelado = [&](const char* liquidado) {
        return soma(QStringLiteral("select coalesce(sum(VALOR), 0) from TBCANCEL_RESTOS where LIQUIDADO = '%1' and "
                                   "NEMP || ANO in %2")
                        .arg(QLatin1String(liquidado), rp));
    };
    return {
        inscrito("VALOR_RP_NP", "<", np),
        inscrito("VALOR_RP_NP", "=", np),
        soma(QStringLiteral("select coalesce(sum(VALOR), 0) from TBLIQUIDACAO_RP where EMPENHO || ANO in %1").arg(rp)),
        pago("VL_PG_RPNP"),
        cancelado("N"),
        inscrito("VALOR_RP_P", "<", QString()),
        inscrito("VALOR_RP_P", "=", QString()),
        pago("VL_PG_RPP"),
        cancelado("S")};
}

QString naturezaSql(const QString& prefixo)
{
    return QStringLiteral("NDESP starting with '%1'").arg(prefixo);
}

// A função row as a where clause.
QString funcaoSql(const LinhaFuncaoDCA& l)
{
    if (l.intra)
        return QStringLiteral("substring(NDESP from 3 for 2) = '91'");
    const QString sub = l.subfuncao.isEmpty()
                            ? QStringLiteral("not in ('%1')").arg(l.excluidas.join(QStringLiteral("', '")))
                            : QStringLiteral("= '%1'").arg(l.subfuncao);
    return QStringLiteral("FUNCAO = '%1' and SUBFUNCAO %2 and substring(NDESP from 3 for 2) <> '91'")
        .arg(l.funcao, sub);
}

template <size_t N>
Currency primeiroValor(const std::array<Currency, N>& v)
{
    for (const Currency& x : v)
        if (!x.isZero())
            return x;
    return Currency();
}

// The amounts 2020's sheets have no row for, named in the writers' order.
QStringList avisosOrcamento(db::Transaction& t, const QString& competencia)
{
    const AnoDCA& ano = *anoDCA(2020);
    QStringList out;
    const auto avisar = [&](const QString& codigo, Currency v, const QString& folha) {
        if (!v.isZero())
            out << kMsgDCAContaSemLinha.arg(codigo, v.format(), folha).arg(2020);
    };
    for (const QString& codigo : ano.receitasSemLinha)
        avisar(codigo, receitaSql(t, codigo, QStringLiteral("1"), competencia), kFolhaDCA_C);
    for (const QString& codigo : ano.despesasSemLinha)
        avisar(codigo, primeiroValor(despesaSql(t, naturezaSql(codigo))), kFolhaDCA_D);
    const QString semLinha =
        QStringLiteral("FUNCAO = '28' and SUBFUNCAO = '122' and substring(NDESP from 3 for 2) <> '91'");
    avisar(QStringLiteral("28.122"), primeiroValor(despesaSql(t, semLinha)), kFolhaDCA_E);
    for (const QString& codigo : ano.despesasSemLinha)
        avisar(codigo, primeiroValor(restosSql(t, naturezaSql(codigo), 2020)), kFolhaDCA_F);
    avisar(QStringLiteral("28.122"), primeiroValor(restosSql(t, semLinha, 2020)), kFolhaDCA_G);
    return out;
}

// The small generated year `Ano` with its journal written by the engine up
// to December, made once for the suite.
template <int Ano>
class AnoGeradoDCA : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        // Made once per build of the test program and copied for each of its
        // processes.
        const QString caminho = pasta_->path() + QStringLiteral("ano-dca-%1.fdb").arg(Ano);
        abrirBancoGuardado(BancoAno(), caminho, QStringLiteral("ano-dca/%1/5").arg(Ano), [&] {
            abrirCopiaBancoComReferencia(BancoAno(), caminho, Ano);
            gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(5);
            p.ano = Ano;
            gerador::gerarAno(BancoAno(), p);
            const ResultadoGeracao r =
                gerarLancamentosContabeis(BancoAno(), ModoGeracao::AteCompetencia, Competencia(12, Ano));
            if (r.falhou)
                throw std::runtime_error(r.texto.toStdString());
        });
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    static inline std::unique_ptr<TempProgramFolder> pasta_;
    QTemporaryDir dir_;
};

using PreenchimentoDCA = AnoGeradoDCA<2020>;

} // namespace

TEST_F(PreenchimentoDCA, EveryMappedCellHoldsItsJournalSum)
{
    const QString competencia = QStringLiteral("122020");
    const AnoDCA& ano = *anoDCA(2020);
    const QString caminho = dir_.filePath(QStringLiteral("DCA 2020.xlsx"));
    ASSERT_TRUE(escreverPlanilhaDCA(caminho, ano));
    const auto antes = partesZip(caminho);

    const ResultadoDCA r = PreencherPlanilhaDCA(BancoAno(), competencia, caminho);

    db::Transaction t(BancoAno(), db::TransactionOptions::readOnlySnapshot());
    // The one prefix of 2020 without a row is named with its amount, when it has one.
    const Currency semLinha = saldoSql(t, QStringLiteral("41221"), competencia, true);
    QStringList esperados = avisosOrcamento(t, competencia);
    if (!semLinha.isZero())
        esperados << kMsgDCAContaSemLinha.arg(QStringLiteral("41221"), semLinha.format(), kFolhaDCA_HI).arg(2020);
    EXPECT_EQ(r.erros, esperados);

    const office::Workbook wb = office::Workbook::open(caminho);
    const office::Sheet& hi = folha(wb, kFolhaDCA_HI);
    const office::Sheet& ab = folha(wb, kFolhaDCA_AB);
    const auto depois = partesZip(caminho);
    int escritas = 0, deixadas = 0;
    const auto conferir = [&](const office::Sheet& s, const std::vector<ContaDCA>& contas, bool variacoes,
                              const std::string& parte) {
        for (const ContaDCA& c : contas) {
            if (c.linha == 0 || (!variacoes && c.linha == ano.linhaResultadoAB))
                continue;
            SCOPED_TRACE(c.prefixo.toStdString());
            const Currency esperado = saldoSql(t, c.prefixo, competencia, variacoes);
            EXPECT_EQ(s.text(c.linha, 1), c.prefixo);
            EXPECT_EQ(lido(s, c.linha), esperado.isZero() ? marca() : esperado);
            ++(esperado.isZero() ? deixadas : escritas);
            EXPECT_EQ(estilo(depois.at(parte), c.linha), estilo(antes.at(parte), c.linha));
        }
    };
    conferir(hi, ano.contasHI, true, "xl/worksheets/sheet7.xml");
    conferir(ab, ano.contasAB, false, "xl/worksheets/sheet1.xml");
    EXPECT_GT(escritas, 20);
    EXPECT_GT(deixadas, 50);
    // The year's closing entries fall inside the competência: the variações
    // leave them out, the balance sheet counts them.
    EXPECT_GT(BancoAno()
                  .value(QStringLiteral("select count(*) from TBLANCONTABIL where HISTORICO = :h and MMAA <= :c"),
                         {{"h", kHistoricoResultado}, {"c", competencia}})
                  .asInt(),
              0);

    Currency financeiroPermanente;
    for (const CelulaBlocoDCA& b : ano.bloco) {
        const Currency esperado = blocoSql(t, b, competencia);
        EXPECT_EQ(lido(ab, b.linha), esperado) << b.linha;
        financeiroPermanente += esperado;
    }
    EXPECT_NE(financeiroPermanente, Currency());

    // The result: the recomputed formula of the variações sheet, copied.
    const auto soma = [&](const office::Sheet& s, const std::vector<ContaDCA>& contas, char classe) {
        Currency total;
        const auto [de, ate] = faixaClasse(contas, classe);
        for (int l = de; l <= ate; ++l)
            if (office::numeroDaCelula(s.text(l, 2)))
                total += lido(s, l);
        return total;
    };
    const Currency resultado =
        soma(hi, ano.contasHI, '4') - soma(hi, ano.contasHI, '3') + *office::numeroDaCelula(u"0.5");
    EXPECT_EQ(lido(hi, ano.linhaResultadoHI), resultado);
    EXPECT_EQ(lido(ab, ano.linhaResultadoAB), resultado);
    EXPECT_EQ(lido(ab, kLinhaTotalAtivoDCA), soma(ab, ano.contasAB, '1'));

    // The formula the first financeiro cell held left with its chain entry.
    const std::string& cadeia = depois.at("xl/calcChain.xml");
    EXPECT_EQ(cadeia.find("r=\"B950\""), std::string::npos);
    EXPECT_NE(cadeia.find("r=\"B5\""), std::string::npos);
    EXPECT_NE(cadeia.find("r=\"B1134\""), std::string::npos);
    EXPECT_EQ(depois.at("xl/worksheets/sheet1.xml").find("<f>1+1</f>"), std::string::npos);
    EXPECT_NE(depois.at("xl/worksheets/sheet1.xml").find("<dataValidation "), std::string::npos);
    EXPECT_NE(depois.at("xl/workbook.xml").find("<definedName name=\"TotalAtivo\">"), std::string::npos);
    EXPECT_NE(depois.at("xl/workbook.xml").find("state=\"hidden\""), std::string::npos);
    std::set<std::string> mudadas{"xl/workbook.xml", "xl/calcChain.xml"};
    for (int i = 1; i <= 7; ++i)
        mudadas.insert("xl/worksheets/sheet" + std::to_string(i) + ".xml");
    ASSERT_EQ(depois.size(), antes.size());
    for (const auto& [nome, dados] : antes)
        if (!mudadas.count(nome))
            EXPECT_EQ(depois.at(nome), dados) << nome;
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DCA 2020.xlsx"});
}

TEST_F(PreenchimentoDCA, WithoutTheVariacoesSheetTheBalanceSheetStillFillsAndAFailedSaveChangesNothing)
{
    const AnoDCA& ano = *anoDCA(2020);
    const QString caminho = dir_.filePath(QStringLiteral("sem-hi.xlsx"));
    ASSERT_TRUE(escreverPlanilhaDCA(caminho, ano, kFolhaDCA_HI));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();

    EXPECT_THROW(PreencherPlanilhaDCA(BancoAno(), QStringLiteral("122020"), caminho,
                                      [](const QString&) { throw std::runtime_error("falha de gravação"); }),
                 std::runtime_error);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
    f.close();
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sem-hi.xlsx"});

    const ResultadoDCA r = PreencherPlanilhaDCA(BancoAno(), QStringLiteral("122020"), caminho);
    ASSERT_FALSE(r.erros.isEmpty());
    EXPECT_EQ(r.erros.front(), QStringLiteral("Erro ao preencher a planilha DCA-Anexo I-HI"));
    const office::Workbook wb = office::Workbook::open(caminho);
    EXPECT_EQ(wb.sheetCount(), 7);
    EXPECT_EQ(folha(wb, kFolhaDCA_AB).text(ano.linhaResultadoAB, 2), "0");
    db::Transaction t(BancoAno(), db::TransactionOptions::readOnlySnapshot());
    EXPECT_EQ(folha(wb, kFolhaDCA_AB).text(ano.bloco.front().linha, 2),
              office::textoDoNumero(blocoSql(t, ano.bloco.front(), QStringLiteral("122020"))));
}

// The budget sheets on the same year, mid-year: every revenue cell against
// its sum up to the competência, every expense cell against its sums of the
// whole year, the template's text beside them kept.
TEST_F(PreenchimentoDCA, BudgetSheetsHoldTheirSums)
{
    const QString competencia = QStringLiteral("062020");
    const AnoDCA& ano = *anoDCA(2020);
    const QString caminho = dir_.filePath(QStringLiteral("DCA orc.xlsx"));
    ASSERT_TRUE(escreverPlanilhaDCA(caminho, ano));
    const ResultadoDCA r = PreencherPlanilhaDCA(BancoAno(), competencia, caminho);
    db::Transaction t(BancoAno(), db::TransactionOptions::readOnlySnapshot());
    for (const QString& aviso : avisosOrcamento(t, competencia))
        EXPECT_TRUE(r.erros.contains(aviso)) << aviso.toStdString();
    for (const QString& erro : r.erros)
        EXPECT_FALSE(erro.startsWith(kMsgDCAErroFolha.arg(QString()))) << erro.toStdString();

    const office::Workbook wb = office::Workbook::open(caminho);
    const office::Sheet& c = folha(wb, kFolhaDCA_C);
    const auto valor = [](const office::Sheet& s, int linha, int coluna) {
        const auto n = office::numeroDaCelula(s.text(linha, coluna));
        EXPECT_TRUE(n.has_value()) << s.name().toStdString() << " " << linha << "," << coluna;
        return n.value_or(Currency());
    };
    int naoNulas = 0;
    for (const ContaDCA& x : ano.receitas) {
        SCOPED_TRACE(x.prefixo.toStdString());
        const Currency bruta = receitaSql(t, x.prefixo, QStringLiteral("1"), competencia);
        EXPECT_EQ(valor(c, x.linha, kColunaReceitaBrutaDCA), bruta);
        naoNulas += !bruta.isZero();
    }
    EXPECT_GT(naoNulas, 5);
    Currency deducoes;
    for (const ContaDCA& x : ano.deducoesOutras) {
        const Currency d = receitaSql(t, x.prefixo, QStringLiteral("4, 5"), competencia);
        EXPECT_EQ(valor(c, x.linha, kColunaOutrasDeducoesDCA), d) << x.prefixo.toStdString();
        deducoes += d;
    }
    for (const ContaDCA& x : ano.deducoesFundeb) {
        const Currency d = receitaSql(t, x.prefixo, QStringLiteral("3"), competencia);
        EXPECT_EQ(valor(c, x.linha, kColunaDeducaoFundebDCA), d) << x.prefixo.toStdString();
    }
    // Movements after the competência are left out.
    EXPECT_NE(receitaSql(t, QStringLiteral("1"), QStringLiteral("1"), competencia),
              receitaSql(t, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("122020")));

    const office::Sheet& d = folha(wb, kFolhaDCA_D);
    int comRestos = 0;
    for (const ContaDCA& x : ano.despesas) {
        SCOPED_TRACE(x.prefixo.toStdString());
        const std::array<Currency, 5> esperado = despesaSql(t, naturezaSql(x.prefixo));
        for (int coluna = 2; coluna <= 6; ++coluna)
            EXPECT_EQ(valor(d, x.linha, coluna), esperado[size_t(coluna - 2)]) << coluna;
        comRestos += !esperado[3].isZero() || !esperado[4].isZero();
    }
    EXPECT_GT(comRestos, 0);

    // By função and subfunção, modalidade 91 on its own row.
    const office::Sheet& e = folha(wb, kFolhaDCA_E);
    const office::Sheet& g = folha(wb, kFolhaDCA_G);
    Currency totalE, totalG;
    for (const LinhaFuncaoDCA& l : linhasFuncaoDCA()) {
        SCOPED_TRACE(funcaoSql(l).toStdString());
        const std::array<Currency, 5> despesa = despesaSql(t, funcaoSql(l));
        for (int coluna = 2; coluna <= 6; ++coluna)
            EXPECT_EQ(valor(e, l.linha, coluna), despesa[size_t(coluna - 2)]) << coluna;
        const std::array<Currency, 9> restos = restosSql(t, funcaoSql(l), 2020);
        for (int coluna = 2; coluna <= 10; ++coluna)
            EXPECT_EQ(valor(g, l.linha, coluna), restos[size_t(coluna - 2)]) << coluna;
        totalE += despesa[0];
        totalG += restos[1] + restos[6];
    }
    EXPECT_NE(totalE, Currency());
    EXPECT_NE(totalG, Currency());

    // Restos a pagar by natureza.
    const office::Sheet& f = folha(wb, kFolhaDCA_F);
    Currency totalF;
    for (const ContaDCA& x : ano.restos) {
        SCOPED_TRACE(x.prefixo.toStdString());
        const std::array<Currency, 9> esperado = restosSql(t, naturezaSql(x.prefixo), 2020);
        for (int coluna = 2; coluna <= 10; ++coluna)
            EXPECT_EQ(valor(f, x.linha, coluna), esperado[size_t(coluna - 2)]) << coluna;
        for (const Currency& v : esperado)
            totalF += v;
    }
    EXPECT_NE(totalF, Currency());
    EXPECT_EQ(c.text(1, 1), QStringLiteral("Anexo preenchido por outra rotina"));
    EXPECT_EQ(d.text(1, 1), QStringLiteral("Anexo preenchido por outra rotina"));
    EXPECT_EQ(c.text(ano.receitas.front().linha, 3), QString());
}

// Revenue movements put on the year for one run: the FUNDEB deduction of
// 1718012 lands in column 4 alone, kinds 4 and 5 of 1321001 add up in
// column 5, a reversal above its entry gives a negative amount, and a month
// after the competência counts nowhere.
TEST_F(PreenchimentoDCA, RevenueKindsGoToTheirColumns)
{
    const QString competencia = QStringLiteral("062020");
    const AnoDCA& ano = *anoDCA(2020);
    const auto codigoReceita = [](const char* stn) {
        return BancoAno()
            .value(QStringLiteral("select min(CODIGO) from TBRECEITA where CODIGOSTN starting with :s and VERSAO = :v"),
                   {{"s", QString::fromLatin1(stn)}, {"v", kVersaoReceitaPadrao}})
            .asInt();
    };
    const int fundeb = codigoReceita("1718012"), deducao = codigoReceita("1321001");
    const int conta = BancoAno().value(QStringLiteral("select min(CODCONTA) from TBCAIXA where RD = 1")).asInt();
    db::Transaction base(BancoAno(), db::TransactionOptions::readOnlySnapshot());
    const auto antes = [&](const char* codigo, const char* tipos) {
        return receitaSql(base, QString::fromLatin1(codigo), QString::fromLatin1(tipos), competencia);
    };
    const Currency bruta1718012 = antes("1718012", "1"), fundeb1718012 = antes("1718012", "3");
    const Currency outras1321001 = antes("1321001", "4, 5");
    const Currency bruta1321001 = antes("1321001", "1");
    base.commit();

    struct Movimento {
        int codReceita, tipo, tpLancamento;
        const char* valor;
        const char* mmaa;
    };
    const Movimento movimentos[] = {{fundeb, 3, 1, "100.00", "032020"}, {fundeb, 1, 1, "200.00", "072020"},
                                    {deducao, 4, 1, "30.00", "062020"}, {deducao, 5, 1, "20.00", "012020"},
                                    {deducao, 1, 1, "10.00", "022020"}, {deducao, 1, 2, "25.00", "022020"}};
    int id = 900000;
    for (const Movimento& m : movimentos)
        BancoAno().execute(
            QStringLiteral(R"(insert into TBCAIXA (ID, CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE,
                HISTORICO, RETENCAO, MMAA, DATACAD, OPERADOR, CODRECEITA, TIPO_LAN_REC)
                values (:id, :id, :id, :conta, :tp, '2020-01-31', :valor, 1, 1, 'TESTE', 'N', :mmaa, '2020-01-31',
                '00000000000', :receita, :tipo))"),
            {{"id", ++id},
             {"conta", conta},
             {"tp", m.tpLancamento},
             {"valor", *office::numeroDaCelula(QString::fromLatin1(m.valor))},
             {"mmaa", QString::fromLatin1(m.mmaa)},
             {"receita", m.codReceita},
             {"tipo", m.tipo}});
    struct Limpeza {
        ~Limpeza() { BancoAno().execute(QStringLiteral("delete from TBCAIXA where ID > 900000")); }
    } limpeza;

    const QString caminho = dir_.filePath(QStringLiteral("DCA receita.xlsx"));
    ASSERT_TRUE(escreverPlanilhaDCA(caminho, ano));
    PreencherPlanilhaDCA(BancoAno(), competencia, caminho);
    const office::Workbook wb = office::Workbook::open(caminho);
    const office::Sheet& c = folha(wb, kFolhaDCA_C);
    const auto celula = [&](int linha, int coluna) {
        return office::numeroDaCelula(c.text(linha, coluna)).value_or(Currency::fromUnits(-999999));
    };
    const auto reais = [](const char* v) { return *office::numeroDaCelula(QString::fromLatin1(v)); };
    EXPECT_EQ(celula(410, kColunaDeducaoFundebDCA), fundeb1718012 + reais("100.00"));
    EXPECT_EQ(celula(410, kColunaReceitaBrutaDCA), bruta1718012);
    EXPECT_EQ(celula(270, kColunaOutrasDeducoesDCA), outras1321001 + reais("50.00"));
    EXPECT_EQ(celula(270, kColunaReceitaBrutaDCA), bruta1321001 - reais("15.00"));
}

// The 2019 sheets on the same year database (their sums carry no month):
// 469171 added to the row of 469071 column by column, each code with its own
// restos to inscribe, and 319009 to the row of 319005 on the restos sheet.
TEST_F(PreenchimentoDCA, TwoCodesShareARowIn2019)
{
    const AnoDCA& ano = *anoDCA(2019);
    const QString caminho = dir_.filePath(QStringLiteral("DCA 2019.xlsx"));
    ASSERT_TRUE(escreverPlanilhaDCA(caminho, ano));
    PreencherPlanilhaDCA(BancoAno(), QStringLiteral("122019"), caminho);
    const office::Workbook wb = office::Workbook::open(caminho);
    db::Transaction t(BancoAno(), db::TransactionOptions::readOnlySnapshot());
    const auto celula = [&](const QString& nome, int linha, int coluna) {
        return office::numeroDaCelula(folha(wb, nome).text(linha, coluna)).value_or(Currency::fromUnits(-999999));
    };
    const std::array<Currency, 5> d1 = despesaSql(t, naturezaSql(QStringLiteral("469071"))),
                                  d2 = despesaSql(t, naturezaSql(QStringLiteral("469171")));
    for (int coluna = 2; coluna <= 6; ++coluna)
        EXPECT_EQ(celula(kFolhaDCA_D, 265, coluna), d1[size_t(coluna - 2)] + d2[size_t(coluna - 2)]) << coluna;
    const std::array<Currency, 9> r1 = restosSql(t, naturezaSql(QStringLiteral("319005")), 2019),
                                  r2 = restosSql(t, naturezaSql(QStringLiteral("319009")), 2019);
    for (int coluna = 2; coluna <= 10; ++coluna)
        EXPECT_EQ(celula(kFolhaDCA_F, 35, coluna), r1[size_t(coluna - 2)] + r2[size_t(coluna - 2)]) << coluna;
}

// A sheet the writer cannot fill fails alone: the sheets after it are filled.
TEST_F(PreenchimentoDCA, AFailedBudgetSheetLeavesTheOthersFilled)
{
    const AnoDCA& ano = *anoDCA(2020);
    const QString caminho = dir_.filePath(QStringLiteral("sem-d.xlsx"));
    ASSERT_TRUE(escreverPlanilhaDCA(caminho, ano, kFolhaDCA_D));
    const ResultadoDCA r = PreencherPlanilhaDCA(BancoAno(), QStringLiteral("122020"), caminho);
    QStringList falhas;
    for (const QString& erro : r.erros)
        if (erro.startsWith(kMsgDCAErroFolha.arg(QString())))
            falhas << erro;
    EXPECT_EQ(falhas, QStringList{QStringLiteral("Erro ao preencher a planilha DCA-Anexo I-D")});
    const office::Workbook wb = office::Workbook::open(caminho);
    for (const QString& nome : {kFolhaDCA_C, kFolhaDCA_E, kFolhaDCA_F, kFolhaDCA_G})
        EXPECT_TRUE(office::numeroDaCelula(folha(wb, nome).text(nome == kFolhaDCA_C ? 28 : 211, 2)).has_value())
            << nome.toStdString();
    EXPECT_NE(folha(wb, kFolhaDCA_AB).text(ano.linhaResultadoAB, 2), QString());
}

// The variações and balance sheets of a generated 2019 year (the journal
// written by the engine first): for each class, the trial balance summed in
// SQL here equals what the filled cells hold plus what the warnings name
// (the prefixes without a row and the accounts the 2019 map does not carry),
// so no amount is lost without a word.
using PreenchimentoDCA2019 = AnoGeradoDCA<2019>;

TEST_F(PreenchimentoDCA2019, EveryAmountOfTheTrialBalanceLandsInACellOrIsNamed)
{
    const QString competencia = QStringLiteral("122019");
    const AnoDCA& ano = *anoDCA(2019);
    const QString caminho = dir_.filePath(QStringLiteral("DCA 2019.xlsx"));
    ASSERT_TRUE(escreverPlanilhaDCA(caminho, ano));
    // A variation pair on the groups the 2019 workbook codes from 0 (its rows
    // sum the chart's 3.5.5.1.1 and 4.4.9.1.1), and a liability the workbook
    // has no row for against cash, each pair balanced.
    const struct {
        const char* conta;
        int dc;
        const char* valor;
        const char* msc;
    } lancamentos[] = {{"355110100", 1, "100.00", "2"},
                       {"449110100", 2, "100.00", "2"},
                       {"211110101", 2, "50.00", "2"},
                       {"111110100", 1, "50.00", "1"}};
    for (const auto& l : lancamentos)
        BancoAno().execute(
            QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, DC, "
                           "VALOR, EXTRA, MMAA, MSC_FP) values ((select coalesce(max(NUMERO), 0) + 1 from "
                           "TBLANCONTABIL), :c, '2019-06-28', 1, 2, 'TESTE', :dc, :v, '2', '062019', :msc)"),
            {{"c", QString::fromLatin1(l.conta)},
             {"dc", l.dc},
             {"v", *Currency::parse(QString::fromLatin1(l.valor).replace(u'.', u','))},
             {"msc", QString::fromLatin1(l.msc)}});
    const ResultadoDCA r = PreencherPlanilhaDCA(BancoAno(), competencia, caminho);
    for (const QString& erro : r.erros)
        EXPECT_FALSE(erro.startsWith(kMsgDCAErroFolha.arg(QString()))) << erro.toStdString();

    // What the warnings name, by sheet and class: "prefix has a balance of X"
    // and "account (X); ...".
    std::map<std::pair<QString, QChar>, Currency> nomeados;
    QStringList foraDoMapa;
    const QRegularExpression semLinha(
        QStringLiteral("^A conta (\\d+) tem saldo de (\\S+), mas a planilha (.+) de 2019"));
    const QRegularExpression conta(QStringLiteral("(\\d+) \\(([^)]+)\\)"));
    for (const QString& erro : r.erros) {
        if (const auto m = semLinha.match(erro); m.hasMatch()) {
            nomeados[{m.captured(3), m.captured(1).front()}] += *Currency::parse(m.captured(2));
            continue;
        }
        for (const QString& folha : {kFolhaDCA_HI, kFolhaDCA_AB}) {
            const QString prefixo = kMsgDCAContasForaDoMapa.arg(folha).arg(2019).arg(QString());
            if (!erro.startsWith(prefixo))
                continue;
            for (auto it = conta.globalMatch(erro.mid(prefixo.size())); it.hasNext();) {
                const auto m = it.next();
                nomeados[{folha, m.captured(1).front()}] += *Currency::parse(m.captured(2));
                foraDoMapa << m.captured(1);
            }
        }
    }
    EXPECT_TRUE(foraDoMapa.contains(QStringLiteral("2111101"))) << foraDoMapa.join(u' ').toStdString();
    for (const char* conta : {"3551101", "4491101"})
        EXPECT_FALSE(foraDoMapa.contains(QString::fromLatin1(conta)))
            << conta << " " << foraDoMapa.join(u' ').toStdString();

    const office::Workbook wb = office::Workbook::open(caminho);
    db::Transaction t(BancoAno(), db::TransactionOptions::readOnlySnapshot());
    const struct {
        QString folha;
        const std::vector<ContaDCA>* contas;
        bool variacoes;
        char classe;
    } casos[] = {{kFolhaDCA_HI, &ano.contasHI, true, '3'},
                 {kFolhaDCA_HI, &ano.contasHI, true, '4'},
                 {kFolhaDCA_AB, &ano.contasAB, false, '1'},
                 {kFolhaDCA_AB, &ano.contasAB, false, '2'}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.folha.toStdString() + " " + c.classe);
        const office::Sheet& s = folha(wb, c.folha);
        Currency celulas;
        for (const ContaDCA& x : *c.contas) {
            if (x.linha == 0 || x.prefixo.front() != QLatin1Char(c.classe))
                continue;
            // The result's row holds the period's result, not its account's
            // own balance, which counts here as landed there.
            if (!c.variacoes && x.linha == ano.linhaResultadoAB) {
                celulas += saldoSql(t, x.prefixo, competencia, false);
                continue;
            }
            const Currency v = lido(s, x.linha);
            celulas += v == marca() ? Currency() : v;
        }
        const Currency balancete = saldoSql(t, QString(QLatin1Char(c.classe)), competencia, c.variacoes);
        EXPECT_NE(balancete, Currency());
        const Currency ditos = nomeados[{c.folha, QLatin1Char(c.classe)}];
        EXPECT_EQ(celulas + ditos, balancete);
    }
}

// The charts the installation ships for 2018 and 2019 number the groups
// their workbooks code from 0 (3.5.5.0.1) from 1 (3.5.5.1.1), the accounts
// the journal posts on: every row of "DCA-Anexo I-HI" and "DCA-Anexo I-AB"
// of those years sums accounts of the year's chart, but the few rows of
// groups the chart does not open at all.
TEST(MapasDCAPlano, EveryRowOfThe2018And2019MapsSumsAccountsOfTheYearsChart)
{
    const std::map<int, QStringList> semConta = {
        {2018,
         {"31211", "32491", "4211101", "42172", "1229104", "1229204", "1229304", "1229404", "1229504", "2272105",
          "2272106", "2272107"}},
        {2019,
         {"31211", "32491", "4211101", "42172", "1229104", "1229204", "1229304", "1229404", "1229504", "2272105",
          "2272106", "2272107"}},
    };
    for (const auto& [ano, esperadas] : semConta) {
        SCOPED_TRACE(ano);
        TempProgramFolder pasta;
        db::Database banco;
        abrirCopiaBancoComReferencia(banco, pasta.path() + QStringLiteral("plano-dca.fdb"), ano);
        QStringList plano;
        db::Query q(banco);
        q.setSql(QStringLiteral("select CODIGO from TBCONTABIL_PCASP"));
        q.open();
        for (; !q.eof(); q.next())
            plano << q.field(0).asString().trimmed();
        ASSERT_GT(plano.size(), 1000);
        const AnoDCA& a = *anoDCA(ano);
        QStringList sem;
        for (const auto* contas : {&a.contasHI, &a.contasAB})
            for (const ContaDCA& c : *contas)
                if (std::none_of(plano.begin(), plano.end(),
                                 [&c](const QString& x) { return x.startsWith(c.prefixo); }))
                    sem << c.prefixo;
        EXPECT_EQ(sem, esperadas);
    }
}

} // namespace tavrin::test
