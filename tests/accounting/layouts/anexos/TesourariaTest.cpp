// The forecast against collection, the financial statement, the
// extra-budget summary, the treasury term and the decree check on the
// hand-made year.
#include "AnexosTeste.h"

#include "accounting/layouts/anexos/EmissaoAnexos.h"
#include "accounting/layouts/anexos/TQrRelFinanceiro.h"
#include "accounting/layouts/anexos/TQrRel_ReceitaPrevistaArrecadada.h"
#include "accounting/layouts/anexos/TQr_Emi_DecretoMensalConferencia.h"
#include "accounting/layouts/anexos/TQr_Emi_ResumoRecDespExtra.h"
#include "accounting/layouts/anexos/TQr_Emi_TermoDeConferenciaBancaria.h"
#include "shell/ConsultasSaldo.h"
#include "shell/TdmRelFinanceiro.h"

namespace tavrin::test {

namespace {

const Competencia kMaio2021{5, 2021};

class Tesouraria : public AnexosTeste {
protected:
    void SetUp() override
    {
        AnexosTeste::SetUp();
        modulo = TdmRelFinanceiro::criar();
    }
    void TearDown() override { modulo.reset(); }

    static void previsao(const char* codigo, const char* fonte, int tipo, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, "
                                       "UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC) values (:c, :v, :v, '2021', "
                                       "'201001', :f, :t, 1)"),
                        {{"c", QString::fromLatin1(codigo)},
                         {"v", dinheiro(QString::fromLatin1(valor))},
                         {"f", QString::fromLatin1(fonte)},
                         {"t", tipo}});
    }
    static report::Document previstaArrecadada()
    {
        TQrRel_ReceitaPrevistaArrecadada r;
        r.setDados(consultaReceitaPrevistaArrecadada(banco(), kMaio2021, todos(), QStringLiteral("1")));
        return r.prepare();
    }
    std::shared_ptr<TdmRelFinanceiro> modulo;
};

} // namespace

TEST_F(Tesouraria, ForecastAgainstCollectionDifferences)
{
    // Collected without forecast: all "para mais".
    Caixa c;
    c.codReceita = QStringLiteral("1112500110");
    c.valor = QStringLiteral("100.00");
    c.mmaa = QStringLiteral("042021");
    lancar(c);
    // Equal forecast and collection, revenue and deduction, on another code sharing eight digits.
    banco().execute(QStringLiteral("update or insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values "
                                   "('1112500120', 'IPTU ANTERIOR', '1112500100', 1) matching (CODIGO, VERSAO)"));
    previsao("1112500120", "001", 1, "50.00");
    previsao("1112500120", "001", 3, "10.00");
    Caixa d = c;
    d.codigo = 2;
    d.codReceita = QStringLiteral("1112500120");
    d.valor = QStringLiteral("50.00");
    lancar(d);
    Caixa e = d;
    e.codigo = 3;
    e.tipoLanRec = 3;
    e.valor = QStringLiteral("10.00");
    lancar(e);

    const report::Document doc = previstaArrecadada();
    // Detail lines show the raw code and the fonte.
    EXPECT_EQ(linha(doc, QStringLiteral("1112500110")).mid(2),
              (QStringList{"0,00", "0,00", "100,00", "0,00", "100,00", "0,00"}));
    // Equal: "para mais" 0,00 and "para menos" blank; an equal deduction under "para menos".
    EXPECT_EQ(linha(doc, QStringLiteral("1112500120")).mid(2),
              (QStringList{"50,00", "-10,00", "50,00", "-10,00", "0,00", "0,00"}));
    const auto cel = TQrRel_ReceitaPrevistaArrecadada::celulas(
        {dinheiro("50.00"), dinheiro("10.00"), dinheiro("50.00"), dinheiro("10.00")});
    EXPECT_EQ(cel[4], QStringLiteral("0,00"));
    EXPECT_TRUE(cel[6].isEmpty());
    EXPECT_TRUE(cel[5].isEmpty());
    EXPECT_EQ(cel[7], QStringLiteral("0,00"));
    // The summary puts the equal deduction under "para mais".
    const auto tot = TQrRel_ReceitaPrevistaArrecadada::celulasTotal(
        {dinheiro("50.00"), dinheiro("10.00"), dinheiro("50.00"), dinheiro("10.00")});
    EXPECT_EQ(tot[5], QStringLiteral("0,00"));
    EXPECT_TRUE(tot[7].isEmpty());
    // One level-6 line for the two codes sharing eight digits.
    EXPECT_EQ(textos(doc).count(QStringLiteral("1.1.1.2.50.0.1.00")), 1);
    EXPECT_EQ(linha(doc, QStringLiteral("Total da Receita Orçamentária Bruta R$")),
              (QStringList{"50,00", "-10,00", "150,00", "-10,00", "100,00", "0,00"}));
    EXPECT_TRUE(
        pdf(doc, QStringLiteral("prevista")).contains(QStringLiteral("Total da Receita Orçamentária Líquida R$")));
}

TEST_F(Tesouraria, ForecastOfAnEmptyYearPrintsHeadersAndZeros)
{
    const report::Document doc = previstaArrecadada();
    EXPECT_TRUE(textos(doc).contains(QStringLiteral("Arrecadada até mês")));
    EXPECT_EQ(linha(doc, QStringLiteral("Total da Receita Orçamentária Bruta R$")),
              (QStringList{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}));
    EXPECT_TRUE(textos(doc).contains(QStringLiteral("CONTADOR")));
}

TEST_F(Tesouraria, FinancialStatementLines)
{
    using D = DemonstrativoFinanceiro;
    Caixa abertura;
    abertura.rd = abertura.oe = 0;
    abertura.codConta = 11;
    abertura.chave = 50;
    abertura.valor = QStringLiteral("1000.00");
    abertura.mmaa = QStringLiteral("002021");
    int n = 0;
    const auto add = [&](Caixa c) {
        c.codigo = ++n;
        lancar(c);
    };
    add(abertura);
    const auto mov = [](int rd, int oe, int tpl, const char* valor, const char* mmaa = "052021") {
        Caixa c;
        c.rd = rd;
        c.oe = oe;
        c.tpLancamento = tpl;
        c.codConta = 11;
        c.chave = 50;
        c.valor = QString::fromLatin1(valor);
        c.mmaa = QString::fromLatin1(mmaa);
        if (rd == 2) { // payments leave the bank
            c.dc = QStringLiteral("-");
            c.tipoLanRec = 0;
        }
        return c;
    };
    add(mov(1, 1, 1, "500.00"));       // I
    Caixa ded = mov(1, 1, 1, "50.00"); // a deduction lowers I
    ded.tipoLanRec = 3;
    add(ded);
    add(mov(1, 1, 2, "20.00"));           // II
    add(mov(1, 1, 1, "70.00", "042021")); // I, earlier month
    add(mov(1, 2, 1, "40.00"));           // IV
    add(mov(1, 2, 2, "5.00"));            // V
    Caixa pg = mov(2, 1, 1, "90.00");     // IX: gross
    pg.vlEmp = QStringLiteral("100.00");
    add(pg);
    Caixa est = mov(2, 1, 2, "9.00"); // X
    est.vlEmp = QStringLiteral("10.00");
    add(est);
    Caixa rp = mov(2, 2, 1, "27.00"); // XII: a restos-a-pagar payment, gross
    rp.vlEmp = QStringLiteral("30.00");
    add(rp);
    banco().execute(QStringLiteral("update TBCAIXA set NEMP = null, NEMP_RP = 1 where CODIGO = :c"), {{"c", n}});
    Caixa rpEst = mov(2, 2, 2, "27.00"); // XIII: its reversal, net
    rpEst.vlEmp = QStringLiteral("30.00");
    add(rpEst);
    banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = 1 where CODIGO = :c"), {{"c", n}});
    add(mov(2, 2, 1, "15.00"));        // XII: extra-budget
    Caixa rec = mov(3, 3, 1, "60.00"); // VII: from the transfer account 60 into bank 11
    rec.codConta = 60;
    rec.chave = 11;
    add(rec);
    Caixa lib = mov(3, 3, 1, "25.00"); // XV: from bank 11 to 60
    lib.chave = 60;
    add(lib);
    Caixa entreBancos = mov(3, 3, 1, "300.00"); // between two banks of the unit: neither line
    entreBancos.chave = 10;
    add(entreBancos);

    const D d = consultaDemonstrativoFinanceiro(banco(), kMaio2021, {QStringLiteral("201001")});
    const struct {
        D::Linha linha;
        const char* mes;
        const char* ateMes;
    } casos[] = {
        {D::ReceitaOrcamentaria, "450.00", "520.00"},
        {D::EstornoReceitaOrcamentaria, "-20.00", "-20.00"},
        {D::ReceitaOrcamentariaLiquida, "430.00", "500.00"},
        {D::ReceitaExtra, "40.00", "40.00"},
        {D::EstornoReceitaExtra, "-5.00", "-5.00"},
        {D::ReceitaExtraLiquida, "35.00", "35.00"},
        {D::TransferenciaRecebida, "60.00", "60.00"},
        {D::DespesaOrcamentaria, "100.00", "100.00"},
        {D::EstornoDespesaOrcamentaria, "-10.00", "-10.00"},
        {D::DespesaOrcamentariaLiquida, "90.00", "90.00"},
        {D::DespesaExtra, "45.00", "45.00"},
        {D::EstornoDespesaExtra, "-27.00", "-27.00"},
        {D::DespesaExtraLiquida, "18.00", "18.00"},
        {D::TransferenciaLiberada, "25.00", "25.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.linha));
        EXPECT_EQ(d.valores[c.linha][0], dinheiro(QString::fromLatin1(c.mes)));
        EXPECT_EQ(d.valores[c.linha][1], dinheiro(QString::fromLatin1(c.ateMes)));
    }
    // VIII: the end of April, and the opening; XVI: the end of May in both columns.
    EXPECT_EQ(d.valores[D::SaldoAnterior][0],
              CalcularSaldoBancos(QStringLiteral("042021"), 3, QStringLiteral("'201001'")));
    EXPECT_EQ(d.valores[D::SaldoAnterior][1], dinheiro("1000.00"));
    EXPECT_EQ(d.valores[D::SaldoSeguinte][0], d.valores[D::SaldoSeguinte][1]);
    EXPECT_EQ(d.totalReceitas[0],
              dinheiro("430.00") + dinheiro("35.00") + dinheiro("60.00") + d.valores[D::SaldoAnterior][0]);

    // January: VIII is the opening in both columns.
    const D jan = consultaDemonstrativoFinanceiro(banco(), Competencia(1, 2021), {QStringLiteral("201001")});
    EXPECT_EQ(jan.valores[D::SaldoAnterior][0], jan.valores[D::SaldoAnterior][1]);

    TQrRelFinanceiro layout;
    layout.setDados(d);
    const report::Document doc = layout.prepare();
    EXPECT_EQ(linha(doc, QStringLiteral("(-) Estorno Receita Orçamentária (II)")), (QStringList{"-20,00", "-20,00"}));
    EXPECT_TRUE(
        pdf(doc, QStringLiteral("financeiro")).contains(QStringLiteral("Total das Receitas (III + VI + VIII)")));
}

TEST_F(Tesouraria, WithoutRetentionsReceiptsEqualPayments)
{
    Caixa abertura;
    abertura.rd = abertura.oe = 0;
    abertura.codConta = 11;
    abertura.chave = 50;
    abertura.valor = QStringLiteral("1000.00");
    abertura.mmaa = QStringLiteral("002021");
    lancar(abertura);
    Caixa r;
    r.codigo = 2;
    r.codConta = 11;
    r.valor = QStringLiteral("300.00");
    r.mmaa = QStringLiteral("052021");
    lancar(r);
    Caixa p = r;
    p.codigo = 3;
    p.rd = 2;
    p.dc = QStringLiteral("-");
    p.tipoLanRec = 0;
    p.valor = QStringLiteral("120.00");
    p.vlEmp = QStringLiteral("120.00");
    lancar(p);
    const auto d = consultaDemonstrativoFinanceiro(banco(), kMaio2021, {QStringLiteral("201001")});
    EXPECT_EQ(d.totalReceitas[0], d.totalDespesas[0]);
    EXPECT_EQ(d.totalReceitas[1], d.totalDespesas[1]);

    // A payment with a retention: the bank pays the net VALOR, the payment
    // line counts the gross VL_EMP and the withheld part enters as an
    // extra-budget receipt (RETENCAO 'S') that never reaches the bank; the
    // two sides still agree.
    banco().execute(QStringLiteral("update TBCAIXA set VALOR = 108 where CODIGO = 3"));
    Caixa ret = r;
    ret.codigo = 4;
    ret.oe = 2;
    ret.chave = 50;
    ret.retencao = QStringLiteral("S");
    ret.valor = QStringLiteral("12.00");
    lancar(ret);
    const auto comRetencao = consultaDemonstrativoFinanceiro(banco(), kMaio2021, {QStringLiteral("201001")});
    EXPECT_EQ(comRetencao.valores[DemonstrativoFinanceiro::ReceitaExtra][0], dinheiro("12.00"));
    EXPECT_EQ(comRetencao.totalReceitas[0], comRetencao.totalDespesas[0]);
    EXPECT_EQ(comRetencao.totalReceitas[0], d.totalReceitas[0] + dinheiro("12.00"));
}

TEST_F(Tesouraria, ExtraSummarySidesAndColours)
{
    // 50 (credit nature): paid more than received -> "D" in red.
    Caixa rec;
    rec.oe = 2;
    rec.chave = 50;
    rec.codConta = 11;
    rec.valor = QStringLiteral("100.00");
    rec.mmaa = QStringLiteral("052021");
    lancar(rec);
    Caixa rev = rec; // reversed in the month: b1 and b2 as before the pair
    rev.codigo = 2;
    rev.tpLancamento = 2;
    rev.valor = QStringLiteral("30.00");
    lancar(rev);
    Caixa rev2 = rev;
    rev2.codigo = 3;
    rev2.tpLancamento = 1;
    lancar(rev2);
    Caixa pag = rec;
    pag.codigo = 4;
    pag.rd = 2;
    pag.valor = QStringLiteral("150.00");
    lancar(pag);

    // 62 (debit nature) and 63 (credit nature), without movement.
    banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                   "NATUREZA, ANO_CRIACAO, RPPS) values ('113510100', 'ADIANTAMENTOS', 'X', 'S', 'D', "
                                   "'2021', 'N') matching (CODIGO)"));
    for (const auto& [codigo, pcasp] : {std::pair{62, "113510100"}, std::pair{63, "218810101"}})
        banco().execute(
            QStringLiteral(
                "insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, DESCRICAO, ACEITALAN, EXTRAORC, NS, "
                "CA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, "
                "GRUPO_CONTA) values (:c, '3333', :p, 'SEM MOVIMENTO', 'S', 1, 'D', 'A', '5', 0, "
                "'2021-01-01', 'N', '012021', 0, '52998224725', 0, 1)"),
            {{"c", codigo}, {"p", QString::fromLatin1(pcasp)}});

    auto linhas = consultaResumoRecDespExtra(banco(), kMaio2021, todos());
    ASSERT_EQ(linhas->rowCount(), 3);
    TQr_Emi_ResumoRecDespExtra r;
    r.setDados(linhas);
    const report::Document d = r.prepare();
    const QStringList l = linha(d, QStringLiteral("CONTA"));
    EXPECT_EQ(l, (QStringList{"0,00", "0,00", "100,00", "100,00", "150,00", "150,00", "50,00", "D"}));
    // By PCASP account: 62 (its own side, black), 50 (against its nature, red), 63 (its own side, black).
    QStringList lados;
    QList<QColor> cores;
    for (const report::DrawOp& op : d.pages[0].ops)
        if (op.name == QLatin1String("lbDC")) {
            lados << op.text;
            cores << op.font.color;
        }
    EXPECT_EQ(lados, (QStringList{"D", "D", "C"}));
    EXPECT_EQ(cores, (QList<QColor>{Qt::black, Qt::red, Qt::black}));
    EXPECT_TRUE(pdf(d, QStringLiteral("extra")).contains(QStringLiteral("d=(a1+c1)-(a2+b1)")));

    // The side by nature and balance.
    using R = TQr_Emi_ResumoRecDespExtra;
    EXPECT_EQ(R::lado(QStringLiteral("D"), dinheiro("-1.00")).lado, QStringLiteral("C"));
    EXPECT_TRUE(R::lado(QStringLiteral("D"), dinheiro("-1.00")).contraNatureza);
    EXPECT_EQ(R::lado(QString(), dinheiro("1.00")).lado, QStringLiteral("D"));
    EXPECT_TRUE(R::lado(QString(), dinheiro("1.00")).contraNatureza);

    // Without a PCASP account: no nature (read as credit), not the row before's.
    banco().execute(QStringLiteral("update TBPCONTAS set CONTABIL_PCASP = null where CODIGO = 50"));
    linhas = consultaResumoRecDespExtra(banco(), kMaio2021, todos());
    ASSERT_EQ(linhas->rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        if (linhas->value(i, 0).asInt() == 50) {
            EXPECT_TRUE(linhas->value(i, linhas->columnIndex(QStringLiteral("NATUREZA"))).asString().isEmpty());
        }
    }
}

TEST_F(Tesouraria, TreasuryTerm)
{
    Caixa abertura;
    abertura.rd = abertura.oe = 0;
    abertura.codConta = 10; // the cash account only
    abertura.chave = 50;
    abertura.valor = QStringLiteral("250.00");
    abertura.mmaa = QStringLiteral("002021");
    lancar(abertura);
    PedidoAnexo p{Competencia(12, 2021), todos(), QStringLiteral("ANEXO XV - TERMO"),
                  subtituloCompetencia(Competencia(12, 2021)), QStringLiteral("1")};
    TermoConferencia t = consultaTermoConferencia(banco(), p.competencia, p.escopo);
    EXPECT_EQ(t.mes, QStringLiteral("Dezembro de 2021"));
    report::Document doc;
    emitirTermoConferenciaBancaria(banco(), p, [&](const report::Preparer& d, const QString&) { doc = d(); });
    EXPECT_EQ(linha(doc, QStringLiteral("EM BANCOS")), (QStringList{"R$", "0,00"}));
    EXPECT_EQ(linha(doc, QStringLiteral("EM CAIXA")), (QStringList{"R$", "250,00"}));
    EXPECT_TRUE(textos(doc).contains(QStringLiteral("Dezembro de 2021")));
    EXPECT_TRUE(pdf(doc, QStringLiteral("termo")).contains(QStringLiteral("TESOUREIRO")));

    // A negative total.
    Caixa saida;
    saida.codigo = 2;
    saida.rd = 2;
    saida.codConta = 10;
    saida.valor = QStringLiteral("400.00");
    saida.mmaa = QStringLiteral("122021");
    lancar(saida);
    emitirTermoConferenciaBancaria(banco(), p, [&](const report::Preparer& d, const QString&) { doc = d(); });
    EXPECT_EQ(linha(doc, QStringLiteral("TOTAL")), (QStringList{"R$", "-150,00"}));
    EXPECT_TRUE(textos(doc).contains(kMsgConfiraSaldo));
}

TEST_F(Tesouraria, MonthlyDecreeCheck)
{
    decreto(QStringLiteral("0012"), QStringLiteral("E"), QStringLiteral("100.00"), QDate(2021, 5, 3),
            QStringLiteral("052021"));
    banco().execute(QStringLiteral("update TBDECRETO set VALOR_SF = 100"));
    banco().execute(QStringLiteral(
        "insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, TIPO, "
        "VALOR, "
        "VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR) values ('0012', '2021', '2021-05-03', "
        "'03001', '04', '122', '0002', '2001', '3390300000', '001', 'Q', 40, 0, 40, 0, 0, '052021', '2021-05-03', "
        "'0001', '52998224725')"));
    PedidoAnexo p{kMaio2021, todos(), kTituloDecretoMensal, subtituloCompetencia(kMaio2021), {}};
    report::Document doc;
    emitirDecretoMensalConferencia(banco(), p, [&](const report::Preparer& d, const QString&) { doc = d(); });
    const QStringList t = textos(doc);
    EXPECT_TRUE(t.contains(QStringLiteral("Especial")));
    EXPECT_EQ(t.count(QStringLiteral("0012/2021")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("SECRETARIA DE ADMINISTRACAO")));
    EXPECT_TRUE(t.contains(QStringLiteral("CAMARA MUNICIPAL")));
    EXPECT_EQ(linha(doc, QStringLiteral("Decreto/Ofício0012/2021 - Total  R$")),
              (QStringList{"140,00", "100,00", "0,00", "40,00", "0,00"}));
    EXPECT_EQ(linha(doc, QStringLiteral("Total Geral R$")), (QStringList{"140,00", "100,00", "0,00", "40,00", "0,00"}));
    // A kind outside S, A, E and X prints no type.
    EXPECT_TRUE(TQr_Emi_DecretoMensalConferencia::tipoDecreto(QStringLiteral("Q")).isEmpty());
    EXPECT_TRUE(pdf(doc, QStringLiteral("decretos")).contains(QStringLiteral("Decreto/Ofício0012/2021")));

    // No decree in the competência: the no-movement page under the title.
    QString titulo;
    emitirDecretoMensalConferencia(banco(), {Competencia(6, 2021), todos(), kTituloDecretoMensal, {}, {}},
                                   [&](const report::Preparer& d, const QString& t) {
                                       doc = d();
                                       titulo = t;
                                   });
    EXPECT_TRUE(textos(doc).contains(QStringLiteral("SEM MOVIMENTAÇÃO!")));
    EXPECT_EQ(titulo, kTituloDecretoMensal);
}

TEST_F(Tesouraria, SagresChoiceOfUnits)
{
    EXPECT_FALSE(pedidoDemonstrativoSagres({}, kMaio2021));
    EXPECT_FALSE(pedidoDemonstrativoSagres(QStringLiteral("1"), kMaio2021));
    const auto p = pedidoDemonstrativoSagres(QStringLiteral(" '201001' , '301001' "), kMaio2021);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->tituloRelatorio, QStringLiteral("DEMONSTRATIVO FINANCEIRO COMPETÊNCIA: 05/2021"));
    EXPECT_EQ(p->subtituloRelatorio, QStringLiteral("UG 201001, 301001"));
    EXPECT_EQ(p->unidades, (QStringList{"201001", "301001"}));
}

} // namespace tavrin::test
