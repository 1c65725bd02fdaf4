// The Anexo I and II composites on the small generated year: each month's
// revenue plus the balance before equals its expense plus the balance
// after, and every grouped figure equals its own direct sum.
#include "AnexosTeste.h"
#include "AnosGeradosTeste.h"

#include "GeradorAno.h"
#include "PdfTools.h"
#include "accounting/layouts/anexos/EmissaoAnexos.h"
#include "accounting/layouts/anexos/TQrRel_AnexoI_RO.h"
#include "core/Contexto.h"
#include "report/Render.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

namespace tavrin::test {

namespace {

class AnexosAnoGerado : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        if (BancoAno().connected())
            BancoAno().disconnect();
        abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado.fdb"),
                       gerador::ParametrosGeracao::pequeno(7));
    }
    static void TearDownTestSuite()
    {
        BancoAno().disconnect();
        pasta_.reset();
    }
    static PedidoAnexo pedido(int mes)
    {
        const Competencia c(mes, 2021);
        return {c, EscopoPacote{}, QStringLiteral("ANEXO"), subtituloCompetencia(c), QStringLiteral("1")};
    }
    static std::unique_ptr<TempProgramFolder> pasta_;
};

std::unique_ptr<TempProgramFolder> AnexosAnoGerado::pasta_;

Currency soma(const QString& sql, const db::Params& p)
{
    return BancoAno().value(sql, p).asCurrency();
}

} // namespace

TEST_F(AnexosAnoGerado, RevenueAndBalanceBeforeEqualExpenseAndBalanceAfterEveryMonth)
{
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        PacoteAnexos anexoI(BancoAno(), ComposicaoAnexos::AnexoI, pedido(mes));
        const report::Document i = anexoI.prepare();
        PacoteAnexos anexoII(BancoAno(), ComposicaoAnexos::AnexoII, pedido(mes));
        const report::Document ii = anexoII.prepare();
        const QStringList totalI = linha(i, QStringLiteral("Total  R$"));
        const QStringList totalII = linha(ii, QStringLiteral("Total  R$"));
        ASSERT_EQ(totalI.size(), 2);
        ASSERT_EQ(totalII.size(), 2);
        EXPECT_EQ(totalI[0], totalII[0]);
        const TotaisAnexosBalancete& a = anexoI.totais();
        const TotaisAnexosBalancete& b = anexoII.totais();
        EXPECT_EQ(a.ReceitaOrcamentariaMes + a.ReceitaExtraMes + a.ReceitaTransferenciaMes + a.SaldoContasMes,
                  b.DespesaOrcamentariaMes + b.DespesaExtraMes + b.DespesaTransferenciaMes + b.SaldoContasMes);
        // Pages numbered across the parts.
        EXPECT_EQ(i.pages.back().number, int(i.pages.size()));
    }
}

TEST_F(AnexosAnoGerado, LegislativeAnnexPrintsTheBalancesTwice)
{
    PacoteAnexos anexo(BancoAno(), ComposicaoAnexos::AnexoIA, pedido(6));
    const QStringList t = textos(anexo.prepare());
    const int anterior = int(t.indexOf(QStringLiteral("Saldo Anterior")));
    const int atual = int(t.indexOf(QStringLiteral("Saldo Atual")));
    ASSERT_GE(anterior, 0);
    ASSERT_GT(atual, anterior);
    EXPECT_EQ(t.mid(0, atual).count(QStringLiteral("GESTOR")), 0);
    EXPECT_EQ(t.mid(atual).count(QStringLiteral("GESTOR")), 1);
    EXPECT_EQ(t.mid(atual).count(QStringLiteral("CONTADOR")), 1);
    // Laid out again (a preview repaint), the same document; read back from its PDF.
    const report::Document d = anexo.prepare();
    EXPECT_EQ(textos(d), t);
    const QString arquivo = pasta_->path() + QStringLiteral("anexo-ia.pdf");
    ASSERT_TRUE(report::writePdf(d, arquivo));
    const QString lido = pdfText(arquivo);
    EXPECT_LT(lido.indexOf(QStringLiteral("Saldo Anterior")), lido.indexOf(QStringLiteral("Saldo Atual")));
    EXPECT_TRUE(lido.contains(QStringLiteral("Total Liquido da Receita Orçamentária R$")));
    EXPECT_TRUE(lido.contains(QStringLiteral("Total da Despesa Orçamentária R$")));
    EXPECT_EQ(pdfPages(arquivo), int(d.pages.size()));
}

// The FPM and the ICMS the year collects are codes of the 2018-2021
// structure (1.7.1.8.01.2 and 1.7.2.8.01.1), whose levels the later federal
// table lacks: with the program's revenue edition, each heading above them
// names its level, and no heading of the year is left unnamed.
TEST_F(AnexosAnoGerado, RevenueHeadingsOfThe2018To2021CodesNameTheirLevels)
{
    PedidoAnexo p = pedido(12);
    p.versaoReceita = QString::number(kVersaoReceitaPadrao);
    for (const char* codigo : {"1718012", "1728011"})
        ASSERT_GT(BancoAno()
                      .value(QStringLiteral("select count(*) from TBCAIXA where RD = 1 and OE = 1 and CODRECEITA "
                                            "starting with :c"),
                             {{"c", QString::fromLatin1(codigo)}})
                      .asInt(),
                  0)
            << codigo;
    PacoteAnexos anexo(BancoAno(), ComposicaoAnexos::AnexoI, p);
    const report::Document d = anexo.prepare();
    const struct {
        const char* codigo;
        const char* nome;
    } niveis[] = {
        {"1.7.1.8.00.0.0.00", "Transferências da União e de suas Entidades"},
        {"1.7.1.8.01.0.0.00", "Transferências Decorrentes de Participação na Receita da União"},
        {"1.7.2.8.00.0.0.00", "Transferências dos Estados e do Distrito Federal e de suas Entidades"},
        {"1.7.2.8.01.0.0.00", "Participação na Receita dos Estados e Distrito Federal"},
    };
    // A name wider than its column is cut with an ellipsis.
    for (const auto& n : niveis) {
        QString descricao = linha(d, QString::fromLatin1(n.codigo)).value(0);
        if (descricao.endsWith(u'…'))
            descricao.chop(1);
        EXPECT_GT(descricao.size(), 20) << n.codigo;
        EXPECT_TRUE(QString::fromUtf8(n.nome).startsWith(descricao)) << n.codigo << " " << descricao.toStdString();
    }
    EXPECT_FALSE(textos(d).contains(kDescReceitaNaoCadastrada));
}

TEST_F(AnexosAnoGerado, GroupedSumsEqualTheirDirectSums)
{
    const Competencia c(7, 2021);
    const ArrecadacaoAnexoI ro = consultaAnexoI_RO(BancoAno(), c, {}, QStringLiteral("1"));
    ASSERT_FALSE(ro.niveis.empty());
    const QString sinal = QStringLiteral("(case when TPLANCAMENTO = 1 then 1 else -1 end)");
    for (const auto& [prefixo, v] : ro.niveis) {
        SCOPED_TRACE(prefixo.toStdString());
        const db::Params p{{"p", prefixo + QLatin1Char('%')}, {"c", c.mmaaaa()}};
        const QString base = QStringLiteral(" from TBCAIXA where RD = 1 and OE = 1 and CODRECEITA like :p and ");
        const QString valor = QStringLiteral("select sum(VALOR * ") + sinal + QStringLiteral(")") + base;
        EXPECT_EQ(v.mes, soma(valor + QStringLiteral("TIPO_LAN_REC = 1 and MMAA = :c"), p));
        EXPECT_EQ(v.deducaoAteMes, soma(valor + QStringLiteral("TIPO_LAN_REC > 1 and MMAA <= :c"), p));
    }
    // The forecast against collection: every level and code.
    const ReceitaPrevistaArrecadada pa = consultaReceitaPrevistaArrecadada(BancoAno(), c, {}, QStringLiteral("1"));
    ASSERT_FALSE(pa.niveis.empty());
    for (const auto& [prefixo, v] : pa.niveis) {
        SCOPED_TRACE(prefixo.toStdString());
        const db::Params p{{"p", prefixo}, {"c", c.mmaaaa()}};
        EXPECT_EQ(v.previstaReceita, soma(QStringLiteral("select sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = "
                                                         "'2021' and TIPO_LANC = 1 and CODIGO starting with :p"),
                                          p));
        EXPECT_EQ(v.arrecadadaReceita,
                  soma(QStringLiteral("select sum(VALOR * ") + sinal +
                           QStringLiteral(") from TBCAIXA where RD = 1 and OE = 1 and TIPO_LAN_REC = 1 and "
                                          "CODRECEITA starting with :p and MMAA <= :c"),
                       p));
    }
    // The account family: each account's entries against a plain sum.
    for (MembroContasAnexo m : {MembroContasAnexo::RE, MembroContasAnexo::DE}) {
        const auto linhas = consultaContasAnexo(BancoAno(), m, c, {});
        const int rd = m == MembroContasAnexo::RE ? 1 : 2;
        for (int r = 0; r < linhas->rowCount(); ++r) {
            const db::Params p{{"k", linhas->value(r, 0)}, {"c", c.mmaaaa()}, {"rd", rd}};
            const Currency estorno = soma(QStringLiteral("select sum(VALOR) from TBCAIXA where RD = :rd and OE = 2 and "
                                                         "TPLANCAMENTO = 2 and CHAVE = :k and MMAA <= :c"),
                                          p);
            EXPECT_EQ(linhas->value(r, linhas->columnIndex(QStringLiteral("VL_ESTORNO_ATEMES"))).asCurrency(), estorno);
        }
    }
}

} // namespace tavrin::test
