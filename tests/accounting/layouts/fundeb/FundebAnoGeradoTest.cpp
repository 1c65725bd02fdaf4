// The FUNDEB, health and education builders and layouts over the small
// generated year: nothing fails, the rows close month to month, and every
// layout prints.
#include "GeradorAno.h"
#include "AnosGeradosTeste.h"
#include "PdfTools.h"
#include "TempProgramFolder.h"
#include "accounting/layouts/fundeb/DemonstrativosCaixa.h"
#include "accounting/layouts/fundeb/DespesaEducacaoSaude.h"
#include "accounting/layouts/fundeb/ReceitasDespesasFUNDEB.h"
#include "accounting/layouts/fundeb/TQr_Emi_ConfereAnexoIeAnexo2.h"
#include "accounting/layouts/fundeb/TQr_Emi_DemonstrativoDaSAUDEAnexoXI.h"
#include "accounting/layouts/fundeb/TQr_Receitas_Despesas_FUNDEB.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "report/Render.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// The builders write their rows under this operator and the queries read them back by it, so both
// sides must use the same value.
const QString kCpf = QStringLiteral("52998224725");

// The tests share one generated database through the static members. Each builds the statements it
// reads, so neither depends on the other having run first.
class FundebAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder is created first because the database file is placed in it.
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        // BancoAno is a shared connection that another suite may have left open, hence the
        // disconnect before it is pointed at the generated file.
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-fundeb.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
        // The generated chart marks no account as FUNDEB's or health's: the
        // bank accounts of those resources are marked here.
        for (const auto& [especial, fontes] :
             {std::pair{1, "('112', '113', '114', '115', '118', '119')"}, {2, "('211', '214', '250')"}})
            BancoAno().execute(
                QStringLiteral("update TBPCONTAS set TPESPECIAL = :e where TIPOCONTA = '1' and CODIGO in "
                               "(select PCONTAS from TBTPPAGO where TPPAGO in %1)")
                    .arg(QLatin1String(fontes)),
                {{"e", especial}});
    }
    static void TearDownTestSuite()
    {
        // The connection is closed before the folder goes, because the open database file lives
        // inside it.
        BancoAno().disconnect();
        pasta_.reset();
    }
    // The editions are looked up and not written as constants, so the request follows whatever
    // edition the generator filled the tables with.
    static PedidoDemonstrativo pedido(int mes)
    {
        return {Competencia(mes, 2021), kCpf, QStringLiteral("Contabil"), versao("TBRECEITA"), versaoFonte()};
    }
    // The edition the generated year's tables are in.
    static QString versao(const char* tabela)
    {
        // A table name cannot be a bound parameter, so it is put into the text; the caller here
        // passes a literal.
        return BancoAno().value(QStringLiteral("select max(VERSAO) from %1").arg(QLatin1String(tabela))).asString();
    }
    static QString versaoFonte()
    {
        // The edition is taken from the rows of resource 112 itself, not from the highest edition
        // in the whole table, which might not contain that resource.
        return BancoAno().value(QStringLiteral("select max(VERSAO) from TBFONTE where CODIGO = '112'")).asString();
    }
    // "SIT|REFERENCIA2" -> VALOR01 of the operator's rows of a code.
    static std::map<QString, Currency> valores(const QString& rel)
    {
        // A repeated key would keep the last row read. That does not matter for the balance rows,
        // where each account and code is one key. The reference is trimmed so that opening and
        // closing keys can be matched as text.
        std::map<QString, Currency> m;
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select SIT, REFERENCIA2, VALOR01 from TBREL01 where REL = :r and OPERADOR = :o"));
        q.bind(QStringLiteral("r"), rel);
        q.bind(QStringLiteral("o"), kCpf);
        q.open();
        for (; !q.eof(); q.next())
            m[q.field(0).asString() + u'|' + q.field(1).asString().trimmed()] = q.field(2).asCurrency();
        return m;
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};

std::unique_ptr<TempProgramFolder> FundebAnoGerado::pasta_;

} // namespace

TEST_F(FundebAnoGerado, ClosingBalancesAreTheNextMonthsOpening)
{
    // The builders are called through a pointer, where default arguments do not apply, so the
    // report code is passed along with each one.
    for (const auto& [gerar, rel] : {std::pair{&GerarDemonstrativoFUNDEB, kRelDemonstrativoFundeb},
                                     {&GerarDemonstrativoSaude, kRelDemonstrativoSaude}}) {
        SCOPED_TRACE(rel.toStdString());
        // Month after month from March until the next month moves the
        // resources' banks: each closing is the next month's opening.
        int movimentos = 0;
        // mes stops at 11 because the body also builds mes + 1. The loop ends as soon as a
        // following month has movement; until then each pair of months is still compared.
        for (int mes = 3; mes < 12 && movimentos == 0; ++mes) {
            EXPECT_GT(gerar(BancoAno(), pedido(mes), rel), 0) << mes;
            // This copy must be taken before the next call, which replaces the operator's rows of
            // the same report code.
            const auto antes = valores(rel);
            gerar(BancoAno(), pedido(mes + 1), rel);
            const auto depois = valores(rel);
            int saldos = 0;
            for (const auto& [chave, v] : antes)
                if (chave.startsWith(u"009|")) {
                    ++saldos;
                    // mid(4) drops "009|", so a closing key such as 009|60-111 is looked up as
                    // 004|60-111. at() throws if the account has no opening row in the next month,
                    // which fails the test too.
                    EXPECT_EQ(depois.at(QStringLiteral("004|") + chave.mid(4)), v) << mes << " " << chave.toStdString();
                }
            // Without any closing row the comparison above would pass without having compared
            // anything.
            EXPECT_GT(saldos, 0) << mes;
            // Counts the following month's receipt rows (001) and payment rows (006); each true
            // condition adds one.
            for (const auto& [chave, v] : depois)
                movimentos += chave.startsWith(u"001|") || chave.startsWith(u"006|");
        }
        // If no month had moved the banks, equal balances would prove little, so that is a failure
        // as well.
        EXPECT_GT(movimentos, 0);
    }
}

TEST_F(FundebAnoGerado, EveryBuilderAndLayoutRuns)
{
    QTemporaryDir pasta;
    ctx().CompetenciaAtual = QStringLiteral("052021");
    // Both months are written under the same operator and report codes. The December run replaces
    // the May rows, so the layouts below print December.
    for (int mes : {5, 12}) {
        SCOPED_TRACE(mes);
        const PedidoDemonstrativo p = pedido(mes);
        GerarDemonstrativoFUNDEB(BancoAno(), p);
        GerarDemonstrativoSaude(BancoAno(), p);
        EXPECT_GT(GerarReceitasDespesasFUNDEB(BancoAno(), p), 0);
        // The two annexes are checked by their sum, so the generated month may leave one of them
        // empty.
        EXPECT_GT(GerarDespesaEducacaoSaude(BancoAno(), p, kRelDespesaEducacao, GrupoRecurso::Educacao) +
                      GerarDespesaEducacaoSaude(BancoAno(), p, kRelDespesaSaude, GrupoRecurso::Saude),
                  0);
    }
    // nome serves as the printed title and as the file name, so each call needs its own name,
    // valid as a file name. The PDF is read back from disk to check its pages and text, not just
    // that writing succeeded.
    const auto imprimir = [&](report::FramedReport& rel, const QString& nome) {
        rel.frame.dados.tituloRelatorio = nome;
        const QString pdf = pasta.filePath(nome + QStringLiteral(".pdf"));
        EXPECT_TRUE(report::writePdf(rel.prepare(), pdf));
        EXPECT_GE(pdfPages(pdf), 1) << nome.toStdString();
        EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Página: 1"))) << nome.toStdString();
    };
    // One layout class prints both cash statements; the report code given to the query decides
    // which one it shows. Separate objects keep the totals of the health statement apart for the
    // check below.
    TQr_Emi_ConfereAnexoIeAnexo2 fundeb, saude;
    fundeb.setRows(consultaConfereAnexoIeAnexo2(BancoAno(), kRelDemonstrativoFundeb, kCpf));
    imprimir(fundeb, QStringLiteral("fundeb"));
    saude.setRows(consultaConfereAnexoIeAnexo2(BancoAno(), kRelDemonstrativoSaude, kCpf));
    imprimir(saude, QStringLiteral("saude"));
    // The cash statement balances: what came in and was there equals what went out and is left.
    EXPECT_EQ(saude.receitaAteMes(), saude.despesaAteMes());
    TQr_Emi_DemonstrativoDoFUNDEBAnexoIV anexoIV;
    // The query takes the same resource edition that pedido passed to the builder.
    anexoIV.setRows(consultaAnexoDespesaEducacaoSaude(BancoAno(), kRelDespesaEducacao, kCpf, versaoFonte()));
    imprimir(anexoIV, QStringLiteral("anexoIV"));
    TQr_Emi_DemonstrativoDaSAUDEAnexoXI anexoXI;
    anexoXI.setRows(consultaAnexoDespesaEducacaoSaude(BancoAno(), kRelDespesaSaude, kCpf, versaoFonte()));
    imprimir(anexoXI, QStringLiteral("anexoXI"));
    TQr_Receitas_Despesas_FUNDEB receitas;
    // This query needs no report code and no edition, just the operator.
    receitas.setRows(consultaReceitasDespesasFUNDEB(BancoAno(), kCpf));
    imprimir(receitas, QStringLiteral("receitas"));
}

} // namespace tavrin::test
