// The revenue lists, the conferences and the withheld taxes of the launcher
// on the small 2021 fixture, printed as PDF files in a temporary folder and
// read back, or laid out and read from the report.
#include "BancoTeste.h"

#include "execution/TQr_Emi_Rel_ImpostosRecolhidos.h"
#include "reports/LancadorRelatorios.h"
#include "reports/execucao/RelatoriosExecucao.h"
#include "reports/execucao/RelatoriosReceita.h"
#include "office/XlsxReader.h"
#include "reports/execucao/TQrEmiRelConferenciaConta.h"
#include "reports/execucao/TQrEmiRelConferenciaRetencaoExtraConta.h"
#include "reports/execucao/TQrEmi_RetencaoINSSporOrgao.h"
#include "shell/TdmRelFinanceiro.h"
#include "reports/execucao/TQr_Emi_Rel_RecDesDetalhadoPorConta.h"

#include "PdfTools.h"
#include "ScriptedInteraction.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

// Text of a PDF in its visual layout (a band's fields stay on one line), blanks made single.
QString textoLayout(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class RelatoriosReceita : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        registrarRelatoriosExecucao();
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().GruposTrabalhoOperador.clear();
        banco().execute(QStringLiteral("delete from TBFORNEC where CODIGO <> 1"));
        banco().execute(QStringLiteral("update TBPCONTAS set RETENCAO = 'N'"));
        pasta = std::make_unique<QTemporaryDir>();
    }

    static FiltroExecucao filtroAno()
    {
        FiltroExecucao f;
        f.inicio = QDate(2021, 1, 1);
        f.fim = QDate(2021, 12, 31);
        f.competencia = Competencia(12, 2021);
        f.escopo = EscopoImpressao::Incorporacoes;
        f.grupoTrabalho = 1;
        return f;
    }

    // The files of one run (none when the run gave up).
    QStringList arquivos(const QString& botao, const FiltroExecucao& f, DialogosRelatorio dialogos = {})
    {
        SaidaRelatorio saida(Destino::Pdf, pasta->path(), f.competencia.mmaaaa());
        ExecucaoRelatorio x{banco(), f, saida, std::move(dialogos)};
        LancadorRelatorios().executar(botao, x);
        return saida.arquivos();
    }
    QString texto(const QString& botao, const FiltroExecucao& f, DialogosRelatorio dialogos = {})
    {
        const QStringList a = arquivos(botao, f, std::move(dialogos));
        return a.size() == 1 ? pdfTextoPlano(textoLayout(a[0])) : QString();
    }
    // The pages of the run's one PDF, each as plain text.
    QStringList paginas(const QString& botao, const FiltroExecucao& f)
    {
        const QStringList a = arquivos(botao, f);
        QStringList p;
        if (a.size() == 1)
            for (const QString& pg : textoLayout(a[0]).split(QLatin1Char('\f'), Qt::SkipEmptyParts))
                p << pdfTextoPlano(pg);
        return p;
    }
    // Lays the report of `botao` out and hands it to `ler`.
    void disposto(const QString& botao, const FiltroExecucao& f, const std::function<void(report::Report&)>& ler,
                  DialogosRelatorio dialogos = {})
    {
        SaidaRelatorio saida(Destino::Pdf, pasta->path(), f.competencia.mmaaaa());
        saida.enviar = [&ler](report::Report& r, Destino, const QString&) {
            r.prepare();
            ler(r);
        };
        ExecucaoRelatorio x{banco(), f, saida, std::move(dialogos)};
        LancadorRelatorios().executar(botao, x);
    }

    static void credor(const QString& cpfcnpj, const QString& nome, const QString& tipo)
    {
        banco().execute(QStringLiteral("insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, "
                                       "OPERADOR) values ((select max(CODIGO) + 1 from TBFORNEC), :nome, :tipo, "
                                       "'012021', '2021-01-02', :doc, '52998224725')"),
                        {{"nome", nome}, {"tipo", tipo}, {"doc", cpfcnpj}});
    }
    static void restos(int nemp, const QString& ano, const QString& ndesp = QStringLiteral("3390300000"))
    {
        banco().execute(QStringLiteral(R"(
insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, DATA,
                         FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, DATACAD, OPERADOR, VALOR_EMP,
                         VALOR_CANC_ANT, VALOR_LIQ_ANT, VALOR_PG_ANT, VALOR_RP_P, VALOR_RP_NP)
values (:nemp, :ano, '02001', '04', '122', '0002', '2001', :ndesp, '001', '001', '2020-06-01', '11222333000181',
        'RESTOS DO ANO', '1', '0', '1', '012021', '2021-01-05', '1', 1000, 0, 0, 0, 600, 400))"),
                        {{"nemp", nemp}, {"ano", ano}, {"ndesp", ndesp}});
    }
    static void atualizar(int codigo, const QString& atribuicoes)
    {
        banco().execute(QStringLiteral("update TBCAIXA set %1 where CODIGO = :c").arg(atribuicoes), {{"c", codigo}});
    }

    std::unique_ptr<QTemporaryDir> pasta;
};

Caixa receita(int codigo, int conta, const char* valor, int tpl = 1, int tipoLanRec = 1)
{
    Caixa c;
    c.codigo = codigo;
    c.codConta = conta;
    c.valor = QString::fromLatin1(valor);
    c.tpLancamento = tpl;
    c.tipoLanRec = tipoLanRec;
    c.data = QDate(2021, 5, 10 + codigo);
    c.mmaa = QStringLiteral("052021");
    return c;
}

} // namespace

TEST_F(RelatoriosReceita, BudgetRevenueListSignsTotalsAndAccounts)
{
    caixa(receita(1, 10, "1000.00"));
    caixa(receita(2, 10, "100.00", 1, 2)); // deduction
    caixa(receita(3, 11, "300.00"));
    ScriptedInteraction ui;
    ui.no();
    const QStringList p = paginas(QStringLiteral("RadioButton25"), filtroAno());
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].contains(QStringLiteral("RELAÇÃO DE RECEITAS ORÇAMENTÁRIAS"))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("1112500000 CONTA 001 Dedução Não 100,00"))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("Total da Receita R$ 900,00"))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("Total da Conta R$ 900,00"))) << p[0].toStdString();
    EXPECT_TRUE(p[1].contains(QStringLiteral("Total da Conta R$ 300,00"))) << p[1].toStdString();
    EXPECT_TRUE(p[1].contains(QStringLiteral("Total R$ 1.200,00"))) << p[1].toStdString();

    // The reversal of the deduction gives the 100,00 back; an ordinary reversal takes its amount away.
    caixa(receita(4, 10, "100.00", 2, 2));
    caixa(receita(5, 11, "50.00", 2, 1));
    ui.no();
    const QStringList q = paginas(QStringLiteral("RadioButton25"), filtroAno());
    ASSERT_EQ(q.size(), 2);
    EXPECT_TRUE(q[0].contains(QStringLiteral("Estorno Não 100,00"))) << q[0].toStdString();
    EXPECT_TRUE(q[0].contains(QStringLiteral("Total da Conta R$ 1.000,00"))) << q[0].toStdString();
    EXPECT_TRUE(q[1].contains(QStringLiteral("Total da Conta R$ 250,00"))) << q[1].toStdString();
    EXPECT_TRUE(q[1].contains(QStringLiteral("Total R$ 1.250,00"))) << q[1].toStdString();

    // The grand total is the period's revenue as it entered the banks.
    ui.no();
    Currency total;
    disposto(QStringLiteral("RadioButton25"), filtroAno(),
             [&](report::Report& r) { total = dynamic_cast<TQr_Emi_Rel_RecDesDetalhadoPorConta&>(r).totalGeral(); });
    EXPECT_EQ(total, banco()
                         .value(QStringLiteral("select sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or "
                                               "(TPLANCAMENTO = 2 and TIPO_LAN_REC > 1) then VALOR else -VALOR end) "
                                               "from TBCAIXA where RD = 1 and OE = 1"))
                         .asCurrency());
}

TEST_F(RelatoriosReceita, BudgetRevenueListOfOneAccountAndOneFonte)
{
    for (int c : {1, 2}) {
        Caixa r = receita(c, 12, "10.00");
        r.tpPago = c == 1 ? QStringLiteral("001") : QStringLiteral("002");
        caixa(r);
    }
    caixa(receita(3, 10, "99.00"));
    FiltroExecucao f = filtroAno();
    f.competencia = Competencia(5, 2021);
    f.conta = QStringLiteral("00012");
    ScriptedInteraction ui;
    ui.yes().type(QStringLiteral("01")).type(QStringLiteral("002"));
    const QStringList a = arquivos(QStringLiteral("RadioButton25"), f);
    ASSERT_EQ(a.size(), 1);
    EXPECT_TRUE(a[0].endsWith(QStringLiteral("_052021_00012.pdf"))) << a[0].toStdString();
    EXPECT_EQ(ui.prompts().size(), 2); // a code of two characters is asked again
    const QString t = pdfTextoPlano(textoLayout(a[0]));
    EXPECT_TRUE(t.contains(QStringLiteral("RELAÇÃO DE RECEITAS ORÇAMENTÁRIAS POR CONTA - 00012")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total R$ 10,00"))) << t.toStdString();
    // Cancel on the fonte ends the run.
    ui.yes().cancel();
    EXPECT_TRUE(arquivos(QStringLiteral("RadioButton25"), f).isEmpty());
}

TEST_F(RelatoriosReceita, ExtraBudgetListsNeedTheAccount)
{
    Caixa e = receita(1, 10, "70.00");
    e.oe = 2;
    e.chave = 50;
    e.tipoLanRec = 0; // the kind of a budget revenue entry: none for an extra-budget one
    caixa(e);
    ScriptedInteraction ui;
    // The revenue conference: an extra-budget receipt enters the bank whatever its TIPO_LAN_REC.
    const QString conferencia = texto(QStringLiteral("RadioButton11"), filtroAno());
    EXPECT_TRUE(conferencia.contains(QStringLiteral("Sub-Total R$ 70,00 0,00"))) << conferencia.toStdString();
    EXPECT_TRUE(arquivos(QStringLiteral("RadioButton26"), filtroAno()).isEmpty());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Informe o Nº da Conta!")});
    FiltroExecucao f = filtroAno();
    f.conta = QStringLiteral("50");
    const QString t = texto(QStringLiteral("RadioButton26"), f);
    EXPECT_TRUE(t.contains(QStringLiteral("50 CONTA 001 Ordinário Não 70,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total R$ 70,00"))) << t.toStdString();
    // The expense list of the same account has no movement.
    EXPECT_TRUE(texto(QStringLiteral("RadioButton37"), f).contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
}

TEST_F(RelatoriosReceita, ExerciseListByOriginWithDocumentsAndSigns)
{
    caixa(receita(1, 10, "500.00"));
    atualizar(1, QStringLiteral("CHEQUE = '000000', DOC_DEBAUT = 'DEB77', FORNECEDOR = '11222333000181'"));
    for (auto [codigo, tpl, valor] : {std::tuple{2, 1, "200.00"}, std::tuple{3, 2, "50.00"}}) {
        Caixa e = receita(codigo, 10, valor, tpl);
        e.oe = 2;
        e.chave = 50;
        caixa(e);
    }
    ScriptedInteraction ui;
    ui.type(QStringLiteral("4")).type(QStringLiteral("3")).type(QStringLiteral("1"));
    const QString extra = texto(QStringLiteral("RadioButton55"), filtroAno());
    EXPECT_EQ(ui.prompts().size(), 3); // "4" is asked again
    EXPECT_FALSE(extra.contains(QStringLiteral("500,00"))) << extra.toStdString();
    EXPECT_TRUE(extra.contains(QStringLiteral("RE: 50"))) << extra.toStdString();
    EXPECT_TRUE(extra.contains(QStringLiteral("Total R$ 150,00"))) << extra.toStdString();
    EXPECT_TRUE(extra.contains(QStringLiteral("Código: 00010 - Desc.: CONTA C/C:"))) << extra.toStdString();

    ui.type(QStringLiteral("1")).type(QStringLiteral("1"));
    const QString todas = texto(QStringLiteral("RadioButton55"), filtroAno());
    EXPECT_TRUE(todas.contains(QStringLiteral("O'BRIEN COMERCIO LTDA RO: 1112500000 11/05/2021 DEB77 Ordinário")))
        << todas.toStdString();
    EXPECT_TRUE(todas.contains(QStringLiteral("Total R$ 650,00"))) << todas.toStdString();
    // Cancel on either question ends the run.
    ui.type(QStringLiteral("1")).cancel();
    EXPECT_TRUE(arquivos(QStringLiteral("RadioButton55"), filtroAno()).isEmpty());
}

TEST_F(RelatoriosReceita, EntryConferenceTransferDeductionAndWithholdingKinds)
{
    banco().execute(QStringLiteral("update TBPCONTAS set RETENCAO = '1' where CODIGO = 20"));
    Caixa t = receita(1, 10, "500.00");
    t.rd = 3;
    t.oe = 3;
    t.chave = 11;
    t.dc = QStringLiteral("-");
    caixa(t);
    caixa(receita(2, 10, "100.00", 1, 2)); // deduction entered on the bank account
    for (auto [codigo, tpl, valor] : {std::tuple{3, 1, "30.00"}, std::tuple{4, 2, "10.00"}}) {
        Caixa iss = receita(codigo, 10, valor, tpl);
        iss.data = QDate(2021, 5, 20);
        iss.retencao = QStringLiteral("S");
        caixa(iss);
    }
    FiltroExecucao f = filtroAno();
    EXPECT_TRUE(arquivos(QStringLiteral("RadioButton3"), f).isEmpty()); // without an account nothing runs
    f.conta = QStringLiteral("10");
    const QString texto = this->texto(QStringLiteral("RadioButton3"), f);
    EXPECT_TRUE(texto.contains(QStringLiteral("500,00 500,00 00010/00011"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("-100,00 00010"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ISS 20,00"))) << texto.toStdString();

    TQrEmiRelConferenciaConta::Tipos tipos{};
    Currency debito;
    disposto(QStringLiteral("RadioButton3"), f, [&](report::Report& r) {
        auto& c = dynamic_cast<TQrEmiRelConferenciaConta&>(r);
        tipos = c.retencoes();
        debito = c.debito();
    });
    Currency soma;
    for (const Currency& v : tipos)
        soma += v;
    EXPECT_EQ(soma, banco()
                        .value(QStringLiteral("select sum(case when TPLANCAMENTO = 1 then VALOR else -VALOR end) "
                                              "from TBCAIXA where RETENCAO = 'S'"))
                        .asCurrency());
    EXPECT_EQ(tipos[0], dinheiro(QStringLiteral("20.00")));
    EXPECT_EQ(debito, dinheiro(QStringLiteral("420.00"))); // 500 - 100 + 30 - 10
}

TEST_F(RelatoriosReceita, WithholdingConferenceSplitsOnlyWithholdingAccounts)
{
    banco().execute(QStringLiteral("update TBPCONTAS set RETENCAO = '3' where CODIGO = 20"));
    Caixa inss = receita(1, 10, "40.00");
    inss.retencao = QStringLiteral("S");
    caixa(inss);
    Caixa outra = receita(2, 10, "25.00");
    outra.retencao = QStringLiteral("S");
    outra.chave = 11; // no withholding account: under no kind
    caixa(outra);
    TQrEmiRelConferenciaConta::Tipos tipos{};
    disposto(QStringLiteral("RadioButton4"), filtroAno(),
             [&](report::Report& r) { tipos = dynamic_cast<TQrEmiRelConferenciaConta&>(r).retencoes(); });
    EXPECT_EQ(tipos[2], dinheiro(QStringLiteral("40.00")));
    for (int k : {0, 1, 3, 4})
        EXPECT_EQ(tipos[k], Currency()) << k;
}

TEST_F(RelatoriosReceita, WithheldTaxesByCreditorPageOrInARow)
{
    credor(QStringLiteral("00012345678909"), QStringLiteral("ANA PRESTADORA"), QStringLiteral("1"));
    empenho(7, QStringLiteral("1000.00"), QStringLiteral("012021"));
    restos(15, QStringLiteral("2020"));
    banco().execute(QStringLiteral("update TBPCONTAS set NREC = '1113034000' where CODIGO = 20"));
    const struct {
        int codigo, tpl;
        const char* valor;
        const char* fornecedor;
    } linhas[] = {
        {1, 1, "30.00", "11222333000181"}, {2, 2, "5.00", "11222333000181"}, {3, 1, "12.00", "00012345678909"}};
    for (const auto& l : linhas) {
        Caixa c = receita(l.codigo, 10, l.valor, l.tpl);
        c.retencao = QStringLiteral("S");
        c.nemp = 7;
        c.vlEmp = QStringLiteral("1000.00");
        caixa(c);
        atualizar(l.codigo, QStringLiteral("FORNECEDOR = '%1'").arg(QLatin1String(l.fornecedor)));
    }
    atualizar(3, QStringLiteral("NEMP = null, NEMP_RP = 15, ANO_RP = '2020'"));

    const QStringList p = paginas(QStringLiteral("RadioButton35"), filtroAno());
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].contains(QStringLiteral("ANA PRESTADORA - CPF/CNPJ: 00012345678909"))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("15-2020"))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("Total Recolhido R$ 12,00"))) << p[0].toStdString();
    EXPECT_TRUE(p[1].contains(QStringLiteral("-5,00"))) << p[1].toStdString();
    EXPECT_TRUE(p[1].contains(QStringLiteral("Total do Imposto R$ 25,00"))) << p[1].toStdString();
    EXPECT_TRUE(p[1].contains(QStringLiteral("Total Recolhido R$ 25,00"))) << p[1].toStdString();
    EXPECT_FALSE(p[1].contains(QStringLiteral("Total Retido")));

    FiltroExecucao f = filtroAno();
    f.conta = QStringLiteral("00020");
    const QStringList a = arquivos(QStringLiteral("RadioButton40"), f);
    ASSERT_EQ(a.size(), 1);
    EXPECT_TRUE(a[0].endsWith(QStringLiteral("_122021_00020.pdf"))) << a[0].toStdString();
    EXPECT_EQ(pdfPages(a[0]), 1);
    const QString t = pdfTextoPlano(textoLayout(a[0]));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Retido R$ 37,00"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("Total Recolhido")));
    Currency total;
    disposto(QStringLiteral("RadioButton40"), f,
             [&](report::Report& r) { total = dynamic_cast<TQr_Emi_Rel_ImpostosRecolhidos&>(r).totalGeral(); });
    EXPECT_EQ(total, banco()
                         .value(QStringLiteral("select sum(case when TPLANCAMENTO = 1 then VALOR else -VALOR end) "
                                               "from TBCAIXA where RD = 1 and RETENCAO = 'S' and CHAVE = 20"))
                         .asCurrency());
}

TEST_F(RelatoriosReceita, ExtraBudgetConferenceOnlyRetentionsAndUnclassifiedAccount)
{
    const struct {
        int codigo, rd, tpl, chave;
        const char *dc, *retencao, *valor;
    } linhas[] = {{1, 1, 1, 50, "+", "S", "80.00"},
                  {2, 1, 2, 50, "+", "S", "30.00"},
                  {3, 2, 1, 50, "-", "N", "40.00"},
                  {4, 1, 1, 20, "+", "N", "7.00"}};
    for (const auto& l : linhas) {
        Caixa c = receita(l.codigo, 10, l.valor, l.tpl);
        c.rd = l.rd;
        c.oe = 2;
        c.chave = l.chave;
        c.dc = QString::fromLatin1(l.dc);
        c.retencao = QString::fromLatin1(l.retencao);
        caixa(c);
    }
    ScriptedInteraction ui;
    ui.type(QStringLiteral("s"));
    const QString so = texto(QStringLiteral("RadioButton5"), filtroAno());
    EXPECT_TRUE(so.contains(QStringLiteral("-30,00"))) << so.toStdString();
    EXPECT_FALSE(so.contains(QStringLiteral("40,00"))) << so.toStdString();
    EXPECT_TRUE(so.contains(QStringLiteral("Total da Retenção R$ 50,00 0,00"))) << so.toStdString();

    for (const auto& resposta :
         {std::optional<QString>(QStringLiteral("N")), std::optional<QString>(QString()), std::optional<QString>()}) {
        resposta ? ui.type(*resposta) : ui.cancel();
        Currency debito, credito;
        disposto(QStringLiteral("RadioButton5"), filtroAno(), [&](report::Report& r) {
            auto& c = dynamic_cast<TQrEmiRelConferenciaRetencaoExtraConta&>(r);
            debito = c.debito();
            credito = c.credito();
        });
        EXPECT_EQ(debito, dinheiro(QStringLiteral("57.00")));
        EXPECT_EQ(credito, dinheiro(QStringLiteral("40.00")));
    }
    ui.type(QStringLiteral("N"));
    const QString todas = texto(QStringLiteral("RadioButton5"), filtroAno());
    EXPECT_TRUE(todas.contains(QStringLiteral("Conta Extra-Orçamentária: 00020 Conta não classificada como EXTRA no "
                                              "Plano de Contas")))
        << todas.toStdString();
    EXPECT_TRUE(todas.contains(QStringLiteral("Total da Retenção R$ 50,00 40,00"))) << todas.toStdString();
}

class ExtraPorFonte : public RelatoriosReceita {
protected:
    void SetUp() override
    {
        RelatoriosReceita::SetUp();
        banco().execute(QStringLiteral("delete from TBFONTE"));
        banco().execute(QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values "
                                       "('001', 'RECURSOS ORDINARIOS', 'S', 2)"));
        ctx().VersaoFonte = QStringLiteral("2");
        rel = TdmRelFinanceiro::criar();
    }
    // An extra-budget row of account 50 on bank account `conta`.
    static void extra(int codigo, int conta, int rd, int tpl, const char* dc, const char* valor)
    {
        Caixa c = receita(codigo, conta, valor, tpl);
        c.rd = rd;
        c.oe = 2;
        c.chave = 50;
        c.dc = QString::fromLatin1(dc);
        caixa(c);
    }
    static DialogosRelatorio ugs(QStringList lista)
    {
        DialogosRelatorio d;
        d.escolherUnidadesGestoras = [lista]() -> std::optional<QStringList> { return lista; };
        return d;
    }
    std::shared_ptr<TdmRelFinanceiro> rel;
};

TEST_F(ExtraPorFonte, OpeningBalanceRunningBalanceAndManagingUnits)
{
    // The opening of account 50 for fonte 001 (work group 1 in TPLANCAMENTO).
    Caixa abertura = receita(1, 10, "1000.00", 1);
    abertura.rd = 0;
    abertura.oe = 0;
    abertura.chave = 50;
    abertura.data = QDate(2021, 1, 1);
    abertura.mmaa = QStringLiteral("002021");
    caixa(abertura);
    const QString so = texto(QStringLiteral("RadioButton59"), filtroAno(), ugs({QStringLiteral("201001")}));
    EXPECT_TRUE(so.contains(QStringLiteral("001 RECURSOS ORDINARIOS Saldo Anterior - R$ 1.000,00")))
        << so.toStdString();
    EXPECT_TRUE(so.contains(QStringLiteral("Saldo Anterior R$ 1.000,00 0,00 0,00 1.000,00"))) << so.toStdString();
    EXPECT_TRUE(so.contains(QStringLiteral("Total Extraorçamentário R$ 1.000,00 0,00 0,00 1.000,00")))
        << so.toStdString();

    extra(2, 10, 1, 1, "+", "100.00");
    extra(3, 10, 1, 2, "+", "100.00");
    const QStringList a = arquivos(QStringLiteral("RadioButton59"), filtroAno(),
                                   ugs({QStringLiteral("201001"), QStringLiteral("301001")}));
    ASSERT_EQ(a.size(), 1);
    EXPECT_TRUE(a[0].endsWith(QStringLiteral("_122021_UG 201001, 301001.pdf"))) << a[0].toStdString();
    const QString t = pdfTextoPlano(textoLayout(a[0]));
    EXPECT_TRUE(t.contains(QStringLiteral("PERÍODO:01/01/2021 à 31/12/2021 - UG 201001, 301001"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("12/05/2021 100,00 900,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("13/05/2021 -100,00 1.000,00"))) << t.toStdString();

    // Giving up the choice prints nothing; a managing unit without the account's groups, the no-movement page.
    EXPECT_TRUE(arquivos(QStringLiteral("RadioButton59"), filtroAno(), ugs({})).isEmpty());
    EXPECT_TRUE(texto(QStringLiteral("RadioButton59"), filtroAno(), ugs({QStringLiteral("401001")}))
                    .contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
}

TEST_F(ExtraPorFonte, ReceiptsByBankAccountWithinTheScopeEachExtraAccountItsOwnTotal)
{
    extra(1, 10, 1, 1, "+", "60.00");
    extra(2, 30, 1, 1, "+", "70.00"); // bank account of work group 3
    extra(3, 10, 2, 1, "-", "9.00");  // an expense: never listed
    Caixa outra = receita(4, 10, "15.00");
    outra.oe = 2;
    outra.chave = 20;
    caixa(outra);
    FiltroExecucao f = filtroAno();
    f.escopo = EscopoImpressao::GrupoTrabalho;
    const QString t = texto(QStringLiteral("RadioButton60"), f);
    EXPECT_FALSE(t.contains(QStringLiteral("70,00"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("9,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total Extraorçamentário R$ 15,00 0,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total Extraorçamentário R$ 60,00 0,00"))) << t.toStdString();
    f.escopo = EscopoImpressao::Incorporacoes;
    f.conta = QStringLiteral("30");
    const QString so30 = texto(QStringLiteral("RadioButton60"), f);
    EXPECT_TRUE(so30.contains(QStringLiteral("Total da Fonte R$ 70,00 0,00"))) << so30.toStdString();
    EXPECT_FALSE(so30.contains(QStringLiteral("60,00"))) << so30.toStdString();
}

class RetencaoINSS : public RelatoriosReceita {
protected:
    void SetUp() override
    {
        RelatoriosReceita::SetUp();
        rel = TdmRelFinanceiro::criar();
        ctx().TituloEstado = QStringLiteral("ESTADO DA PARAIBA");
        credor(QStringLiteral("00012345678909"), QStringLiteral("ANA PRESTADORA"), QStringLiteral("1"));
        empenho(101, QStringLiteral("1000.00"), QStringLiteral("022021"), QStringLiteral("3390360000"));
        empenho(102, QStringLiteral("2000.00"), QStringLiteral("022021"), QStringLiteral("4490510000"));
        empenho(103, QStringLiteral("500.00"), QStringLiteral("022021"), QStringLiteral("3390300000"));
        banco().execute(QStringLiteral("update TBEMPENHO set FORNECEDOR = '00012345678909' where NEMP = 101"));
        restos(15, QStringLiteral("2020"), QStringLiteral("3390360000"));
        const struct {
            int codigo, rd, tpl, nemp;
            const char *dc, *valor, *bruto;
        } linhas[] = {{1, 1, 1, 101, "+", "11.00", "100.00"}, {2, 1, 2, 101, "+", "11.00", "100.00"},
                      {3, 1, 1, 102, "+", "22.00", "200.00"}, {4, 1, 1, 0, "+", "5.00", "50.00"},
                      {5, 2, 1, 101, "-", "30.00", "30.00"},  {6, 1, 1, 103, "+", "8.00", "80.00"}};
        for (const auto& l : linhas) {
            Caixa c = receita(l.codigo, 10, l.valor, l.tpl);
            c.rd = l.rd;
            c.oe = 2;
            c.chave = 50;
            c.dc = QString::fromLatin1(l.dc);
            c.nemp = l.nemp;
            c.vlEmp = QString::fromLatin1(l.bruto);
            caixa(c);
        }
        atualizar(4, QStringLiteral("NEMP_RP = 15, ANO_RP = '2020'"));
        banco().execute(QStringLiteral("update TBPCONTAS set BANCO = '1', AGENCIA = '1234', CONTA = '5678' where "
                                       "CODIGO = 10"));
    }
    static FiltroExecucao filtroConta()
    {
        FiltroExecucao f = filtroAno();
        f.conta = QStringLiteral("50");
        return f;
    }
    std::shared_ptr<TdmRelFinanceiro> rel;
};

TEST_F(RetencaoINSS, ByProviderNaturesRetentionsAndPayments)
{
    ScriptedInteraction ui;
    EXPECT_TRUE(arquivos(QStringLiteral("RadioButton63"), filtroAno()).isEmpty());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Informe o Código Reduzida da Conta Extra!")});

    ui.clear();
    ui.type(QStringLiteral("4")).cancel(); // asked again; Cancel takes both natures
    const QStringList a = arquivos(QStringLiteral("RadioButton63"), filtroConta());
    EXPECT_EQ(ui.prompts().size(), 2);
    ASSERT_EQ(a.size(), 1);
    EXPECT_TRUE(a[0].endsWith(QStringLiteral("_122021_50.pdf"))) << a[0].toStdString();
    const QString t = pdfTextoPlano(textoLayout(a[0]));
    EXPECT_TRUE(t.contains(QStringLiteral("Código: 00050 - Desc.: CONTA C/C:"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("-11,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("15 2020"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("8,00"))) << t.toStdString(); // nature 339030 left out
    EXPECT_TRUE(t.contains(QStringLiteral("27,00 30,00"))) << t.toStdString();

    ui.type(QStringLiteral("3"));
    Currency credito, debito;
    disposto(QStringLiteral("RadioButton63"), filtroConta(), [&](report::Report& r) {
        auto& p = dynamic_cast<TQrEmi_RetencaoINSSporPrestador&>(r);
        credito = p.credito();
        debito = p.debito();
    });
    EXPECT_EQ(credito, dinheiro(QStringLiteral("22.00")));
    EXPECT_EQ(debito, Currency());

    // No movement: the retention account's page.
    FiltroExecucao vazio = filtroConta();
    vazio.fim = vazio.inicio = QDate(2021, 12, 1);
    ui.type(QStringLiteral("1"));
    EXPECT_TRUE(texto(QStringLiteral("RadioButton63"), vazio).contains(QStringLiteral("SEM MOVIMENTAÇÃO NO PERÍODO!")));
}

TEST_F(RetencaoINSS, ByOrgaoDocumentsSignsAndTotals)
{
    EXPECT_EQ(documentoRetencaoINSS(QStringLiteral("00012345678909"), QStringLiteral("1")),
              QStringLiteral("CPF: 123.456.789-09"));
    EXPECT_EQ(documentoRetencaoINSS(QStringLiteral("11222333000181"), QStringLiteral("2")),
              QStringLiteral("CNPJ: 11.222.333/0001-81"));
    ScriptedInteraction ui;
    ui.type(QStringLiteral("1")).no().no();
    const QString t = texto(QStringLiteral("RadioButton64"), filtroConta());
    EXPECT_TRUE(t.contains(QStringLiteral("CPF: 123.456.789-09 ANA PRESTADORA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("CNPJ: 11.222.333/0001-81 O'BRIEN COMERCIO LTDA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1.000,00 -100,00 -11,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total Geral R$: 250,00 27,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("NATUREZA DA DESPESA: 339036 E 449051"))) << t.toStdString();

    // One órgão: five characters, asked again until so; Cancel ends the run.
    ui.type(QStringLiteral("1")).yes().type(QStringLiteral("0300")).type(QStringLiteral("03001"));
    EXPECT_TRUE(texto(QStringLiteral("RadioButton64"), filtroConta()).contains(QStringLiteral("SEM MOVIMENTAÇÃO NO")));
    ui.type(QStringLiteral("1")).yes().cancel();
    EXPECT_TRUE(arquivos(QStringLiteral("RadioButton64"), filtroConta()).isEmpty());
}

TEST_F(RetencaoINSS, WorkbookReadBackAndItsFailure)
{
    QString aberto;
    auto& abrir = abrirArquivoNoAplicativo();
    const auto original = abrir;
    abrir = [&aberto](const QString& arquivo) {
        aberto = arquivo;
        return true;
    };
    ScriptedInteraction ui;
    ui.type(QStringLiteral("1")).no().yes();
    EXPECT_TRUE(arquivos(QStringLiteral("RadioButton64"), filtroConta()).isEmpty());
    ASSERT_FALSE(aberto.isEmpty());
    EXPECT_TRUE(aberto.endsWith(QStringLiteral(".xlsx")));
    EXPECT_EQ(ui.messages(), QStringList{kMsgArquivoSeraAberto});
    const office::Workbook wb = office::Workbook::open(aberto);
    const office::Sheet& s = wb.sheet(0);
    EXPECT_EQ(s.text(1, 1), QStringLiteral("ESTADO DA PARAIBA"));
    EXPECT_TRUE(s.text(4, 1).startsWith(QStringLiteral("Código: 00050 - Desc.: CONTA"))) << s.text(4, 1).toStdString();
    EXPECT_EQ(s.text(7, 1), QStringLiteral("Controle"));
    EXPECT_EQ(s.text(7, 13), QStringLiteral("Valor Retido"));
    EXPECT_EQ(s.text(7, 14), QStringLiteral("Histórico"));
    EXPECT_EQ(s.text(8, 1), QStringLiteral("1"));
    EXPECT_EQ(s.text(8, 3), QStringLiteral("C.P.F: 123.456.789-09 - ANA PRESTADORA"));
    EXPECT_EQ(s.text(8, 8), QStringLiteral("1"));
    EXPECT_EQ(s.text(8, 9), QStringLiteral("1234"));
    double retido = 0;
    for (int linha = 8; linha <= s.lastRow(); ++linha) {
        bool numero = false;
        retido += s.text(linha, 13).toDouble(&numero);
        EXPECT_TRUE(numero) << linha;
    }
    EXPECT_EQ(s.lastRow(), 11);
    EXPECT_DOUBLE_EQ(retido, 27.0);
    EXPECT_EQ(s.text(9, 13), QStringLiteral("-11"));
    QFile::remove(aberto);

    // A file that cannot be opened: the error message, nothing else.
    abrir = [](const QString&) { return false; };
    ui.clear();
    ui.type(QStringLiteral("1")).no().yes();
    arquivos(QStringLiteral("RadioButton64"), filtroConta());
    EXPECT_EQ(ui.messages(), (QStringList{kMsgArquivoSeraAberto, kMsgErroGerarArquivo}));
    abrir = original;
}

} // namespace tavrin::test
