// The blocks of contas_anuais.xml on the debt and the restos a pagar, on the
// 2021 fixture year: anexo13 summed from journal lines of the exercise and
// of the previous one (two-digit fonte codes up to 2018, three-digit
// after), anexo16 from group-22 accounts, anexo17 and quadro04 from the
// restos a pagar register and their work rows, quadro01 and quadro02 from
// restos a pagar, their cancellations and payments. Each file read back and
// checked against the schema.
#include "BancoTeste.h"
#include "LeituraXML.h"

#include "db/Query.h"
#include "exports/siai/xml/BlocosDividaRestos.h"
#include "exports/siai/xml/ContasAnuaisXML.h"
#include "statements/divida/AnexosDividaFlutuante.h"

#include <QDir>
#include <QFile>

namespace tavrin::test {

namespace {

const QString kOperadorDivida = QStringLiteral("52998224725");
const QString kOutroOperadorDivida = QStringLiteral("11144477735");

struct Lancamento {
    const char* contabil;
    int dc;
    const char* valor;
    const char* mmaa;
    const char* referencia = "";
    const char* historico = "Lancamento";
    int tpMovimento = 2;
    int tipo = 1;
    const char* unidade = "201001";
};

class ContasAnuaisDividaRestos : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        for (const char* l : {
                 "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
                 "values ('02', 'ORGAO DOIS', 1, 'N', '2', '201001', 'N')",
                 "insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
                 "values (2, 'A.B. Serviços Ltda.', '2', '012021', '2021-01-02', '22333444000155', '52998224725')",
             })
            banco().execute(QString::fromUtf8(l));
        // Fontes of the "outras destinações" lists, whatever the installed table holds.
        for (const char* f : {"510", "520", "540"})
            banco().execute(QStringLiteral("update or insert into TBFONTE (CODIGO, DESCR, VERSAO) values (:c, :d, 2) "
                                           "matching (CODIGO, VERSAO)"),
                            {{"c", QString::fromLatin1(f)}, {"d", QStringLiteral("FONTE ") + QLatin1String(f)}});
    }

    void SetUp() override
    {
        // The cancellations before the restos a pagar they refer to.
        banco().execute(QStringLiteral("delete from TBCANCEL_RESTOS"));
        BancoAnoTeste::SetUp();
        for (const char* t : {"TBREL01", "TBLANCONTABIL", "TBDIVIDARP"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO >= 1000"));
        ctx().CpfOperador = kOperadorDivida;
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().UnidadeGestora = QStringLiteral("201001");
        ctx().NomeMunicipio = QStringLiteral("MUNICIPIO TESTE");
        numero_ = 0;
    }

    static void lancar(db::Database& b, const Lancamento& l)
    {
        const QString mmaa = QString::fromLatin1(l.mmaa);
        b.execute(QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, "
                                 "REFERENCIA, DC, VALOR, EXTRA, MMAA, UND_GESTORA) values (:n, :c, :d, :tipo, :tpm, "
                                 ":h, :r, :dc, :v, '2', :mmaa, :u)"),
                  {{"n", ++numero_},
                   {"c", QString::fromLatin1(l.contabil)},
                   {"d", QDate(mmaa.mid(2).toInt(), qMax(1, mmaa.left(2).toInt()), 1)},
                   {"tipo", l.tipo},
                   {"tpm", l.tpMovimento},
                   {"h", QString::fromLatin1(l.historico)},
                   {"r", QString::fromLatin1(l.referencia)},
                   {"dc", l.dc},
                   {"v", dinheiro(QString::fromLatin1(l.valor))},
                   {"mmaa", mmaa},
                   {"u", QString::fromLatin1(l.unidade)}});
    }

    static void resto(int nemp, const char* ano, const char* orgao, const char* fonte, const char* p, const char* np,
                      const char* fornecedor = "11222333000181")
    {
        banco().execute(
            QStringLiteral("insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, SUBELEMENTO, SUBELEMENTO_STN, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, "
                           "TPEMPENHO, MMAA, DATACAD, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values (:nemp, :ano, "
                           ":orgao, '04', '122', '0002', '2001', '3390300099', :fonte, '00', '07', :data, :forn, "
                           "'RESTOS', '2', 'N', '1', '052020', '2021-01-01', :p, :np, '52998224725')"),
            {{"nemp", nemp},
             {"ano", QString::fromLatin1(ano)},
             {"orgao", QString::fromLatin1(orgao)},
             {"fonte", QString::fromLatin1(fonte)},
             {"data", QDate(QString::fromLatin1(ano).toInt(), 5, 10)},
             {"forn", QString::fromLatin1(fornecedor)},
             {"p", dinheiro(QString::fromLatin1(p))},
             {"np", dinheiro(QString::fromLatin1(np))}});
    }

    // A payment (tpLancamento 1) or its reversal (2) of resto a pagar nemp/ano.
    static void pagar(int codigo, int nemp, const char* ano, int tpLancamento, const char* p, const char* np,
                      const char* fornecedor = "11222333000181")
    {
        Caixa c;
        c.codigo = codigo;
        c.rd = 2;
        c.oe = 2;
        c.tpLancamento = tpLancamento;
        c.valor = QString::number(dinheiro(QString::fromLatin1(p)).cents() / 100.0 +
                                      dinheiro(QString::fromLatin1(np)).cents() / 100.0,
                                  'f', 2);
        c.mmaa = QStringLiteral("052021");
        c.data = QDate(2021, 5, 20);
        c.dc = QStringLiteral("-");
        caixa(c);
        banco().execute(QStringLiteral("update TBCAIXA set NEMP_RP = :nemp, ANO_RP = :ano, VL_PG_RPP = :p, "
                                       "VL_PG_RPNP = :np, FORNECEDOR = :f where CODIGO = :codigo"),
                        {{"nemp", nemp},
                         {"ano", QString::fromLatin1(ano)},
                         {"p", dinheiro(QString::fromLatin1(p))},
                         {"np", dinheiro(QString::fromLatin1(np))},
                         {"f", QString::fromLatin1(fornecedor)},
                         {"codigo", codigo}});
    }

    static void cancelar(int numero, int nemp, const char* ano, const char* liquidado, const char* valor)
    {
        banco().execute(QStringLiteral("insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, "
                                       "VALOR, HISTORICO, MMAA, DATACAD, OPERADOR) values (:n, :nemp, :ano, '02001', "
                                       "'2021-06-01', :l, :v, 'CANCELAMENTO', '062021', '2021-06-01', '52998224725')"),
                        {{"n", numero},
                         {"nemp", nemp},
                         {"ano", QString::fromLatin1(ano)},
                         {"l", QString::fromLatin1(liquidado)},
                         {"v", dinheiro(QString::fromLatin1(valor))}});
    }

    static void contaPassivo(int codigo, const char* pcasp, const char* descricao, const char* vanod, const char* vanoc,
                             const char* credito = "0", const char* debito = "0")
    {
        if (banco()
                .value(QStringLiteral("select count(*) from TBCONTABIL_PCASP where CODIGO = :c"),
                       {{"c", QString::fromLatin1(pcasp)}})
                .asInt() == 0)
            banco().execute(QStringLiteral("insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                           "NATUREZA, ANO_CRIACAO, RPPS) values (:c, 'CONTA', 'CONTA', 'S', 'C', "
                                           "'2021', 'N')"),
                            {{"c", QString::fromLatin1(pcasp)}});
        banco().execute(
            QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, DESCRICAO, ACEITALAN, EXTRAORC, "
                           "NS, CA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, "
                           "COD_EXERCANT, GRUPO_CONTA, VANOD, VANOC, VALORANTC, VALORANTD, CREDITO, DEBITO, "
                           "VCANCELAMENTODEB) values (:codigo, :codconta, :pcasp, :descr, 'S', 0, 'C', 'A', '5', 0, "
                           "'2021-01-01', 'N', '012021', 0, '52998224725', 0, 1, :vanod, :vanoc, 0, 0, :cred, "
                           ":deb, 0)"),
            {{"codigo", codigo},
             {"codconta", QString::number(codigo)},
             {"pcasp", QString::fromLatin1(pcasp)},
             {"descr", QString::fromUtf8(descricao)},
             {"vanod", dinheiro(QString::fromLatin1(vanod))},
             {"vanoc", dinheiro(QString::fromLatin1(vanoc))},
             {"cred", dinheiro(QString::fromLatin1(credito))},
             {"deb", dinheiro(QString::fromLatin1(debito))}});
    }

    static void registroRestos(const char* ano, const char* processado, const char* cancelamento = "0",
                               const char* abertura = "100")
    {
        banco().execute(QStringLiteral("insert into TBDIVIDARP (ANO, PROCESSADO, VL_ABERTURA, VL_INSCRICAO, "
                                       "VL_PAGAMENTO, VL_CANCELAMENTO, UND_GESTORA) values (:ano, :p, :a, 0, 10, :c, "
                                       "'201001')"),
                        {{"ano", QString::fromLatin1(ano)},
                         {"p", QString::fromLatin1(processado)},
                         {"a", dinheiro(QString::fromLatin1(abertura))},
                         {"c", dinheiro(QString::fromLatin1(cancelamento))}});
    }

    static int linhasRel(const QString& rel, const QString& operador)
    {
        return banco()
            .value(QStringLiteral("select count(*) from TBREL01 where REL = :r and OPERADOR = :o"),
                   {{"r", rel}, {"o", operador}})
            .asInt();
    }

    // The file written and read back, valid against the schema.
    static XMLLido gerar(const QString& nome, int ano = 2021, ResultadoContasAnuais* resultado = nullptr)
    {
        PastaArquivosTeste pasta(QStringLiteral("siai"), nome);
        ParametrosContasAnuais p{pasta.path(),
                                 ano,
                                 {QStringLiteral("201001")},
                                 kOperadorDivida,
                                 QStringLiteral("3.1.0"),
                                 QStringLiteral("12345678909")};
        p.competencia = QStringLiteral("12") + QString::number(ano);
        p.versaoFonte = QStringLiteral("2");
        const ResultadoContasAnuais r = GerarXMLContasAnuais(banco(), p);
        EXPECT_TRUE(r.ok) << r.falhas.join(u'\n').toStdString();
        if (resultado)
            *resultado = r;
        const QString arquivo = pasta.arquivo(kArquivoContasAnuais);
        XMLLido x = lerXML(arquivo);
        EXPECT_EQ(x.erro, QString());
        EXPECT_EQ(errosEsquema(arquivo), QString());
        return x;
    }

    // A year database beside the fixture's, for the exercise before `ano`.
    static std::unique_ptr<db::Database> bancoAnterior(int ano)
    {
        const QString caminho =
            caminhoBanco().left(caminhoBanco().size() - 15) + QString::number(ano - 1) + QStringLiteral("/DBKVEL.FDB");
        QDir().mkpath(QFileInfo(caminho).path());
        QFile::remove(caminho);
        EXPECT_TRUE(QFile::copy(bancoModelo(), caminho));
        QFile(caminho).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto b = std::make_unique<db::Database>();
        b->connect(caminho);
        return b;
    }

    static int numero_;
};

int ContasAnuaisDividaRestos::numero_ = 0;

// An expense line's REFERENCIA (NDESP, function, subfunction, "1", fonte)
// and a revenue line's (STN code, exercise, fonte).
QByteArray refDespesa(const char* fonte)
{
    return QByteArray("339030041221") + fonte;
}
QByteArray refReceita(const char* fonte)
{
    return QByteArray("11125001001") + fonte;
}

TEST_F(ContasAnuaisDividaRestos, BalancoFinanceiroSemAnoAnteriorSomasDoDiario)
{
    const QByteArray d001 = refDespesa("001"), d510 = refDespesa("510"), r001 = refReceita("001"),
                     r520 = refReceita("520"), r540 = refReceita("540");
    for (const Lancamento& l : std::vector<Lancamento>{
             {"622920101", 2, "1000.00", "032021", d001.constData(), "Despesa Orçamentária"},
             {"622920101", 1, "100.00", "042021", d001.constData(), "Anulação do Empenho"},
             // A debit that is no annulment stays out.
             {"622920101", 1, "7.00", "042021", d001.constData(), "Outro"},
             {"622920101", 2, "300.00", "032021", d510.constData(), "Despesa Orçamentária"},
             {"621200000", 2, "2000.00", "022021", r001.constData()},
             {"621200000", 1, "50.00", "022021", r001.constData()},
             {"621310100", 1, "80.00", "022021", r001.constData()},
             {"621200000", 2, "40.00", "022021", r520.constData()},
             // A loop fonte whose amounts cancel out: no element.
             {"621200000", 2, "25.00", "022021", r540.constData()},
             {"621200000", 1, "25.00", "022021", r540.constData()},
             // Transfers granted independent of the budget, net debit: written positive;
             // transfers received, net debit: negative.
             {"351200000", 1, "500.00", "052021"},
             {"451100000", 1, "300.00", "052021"},
             // Restos inscribed: debits and credits add up.
             {"531700000", 1, "10.00", "122021"},
             {"531700000", 2, "20.00", "122021"},
             {"111110100", 1, "900.00", "002021", "", "Abertura", 1},
             {"111110100", 1, "60.00", "052021"},
             // Extra-budget receipts: the months' movements only, neither the opening nor the closing.
             {"218810100", 2, "70.00", "052021"},
             {"218810100", 1, "4.00", "062021", "", "Estorno", 2, 2},
             {"218810100", 2, "900.00", "002021", "", "Abertura", 1},
             {"218810100", 2, "800.00", "122021", "", "Encerramento", 3},
             // Another managing unit is not summed.
             {"111110100", 1, "5000.00", "052021", "", "Outra", 2, 1, "301001"},
         })
        lancar(banco(), l);

    ResultadoContasAnuais r;
    const XMLLido x = gerar(QStringLiteral("anexo13"), 2021, &r);
    // The journal has entries; neither the monthly update nor the statements ran.
    EXPECT_EQ(r.avisos, (QStringList{kAvisoSemAtualizacaoMensal, kAvisoSemDemonstracoes, avisoSemAnoAnterior(2020)}));
    const QString a = QStringLiteral("remessa/anexo13/anexoDados13/blocoAIngressosA13/");
    const QString d = QStringLiteral("remessa/anexo13/anexoDados13/blocoADispendiosA13/");
    const QString b = QStringLiteral("remessa/anexo13/anexoDados13/blocoBA13/");
    EXPECT_EQ(x.texto(d + QStringLiteral("valorDespesaOrcamentariaOrdinariaAtual")), QStringLiteral("900.00"));
    EXPECT_EQ(x.texto(d + QStringLiteral("valorTransferenciasConcedidasIndependentesExecucaoOrcamentariaAtual")),
              QStringLiteral("500.00"));
    EXPECT_EQ(x.texto(a + QStringLiteral("valorTransferenciasRecebidasExecucaoOrcamentariaAtual")),
              QStringLiteral("-300.00"));
    EXPECT_EQ(x.texto(a + QStringLiteral("valorRecebimentosInscricaoRestosPagarNaoProcessadosAtual")),
              QStringLiteral("30.00"));
    EXPECT_EQ(x.texto(a + QStringLiteral("valorRecebimentosOutrosPagamentosExtraorcamentariosAtual")),
              QStringLiteral("66.00"));
    EXPECT_EQ(x.texto(a + QStringLiteral("valorSaldoExercicioAnteriorCaixaEquivalentesCaixaAtual")),
              QStringLiteral("900.00"));
    EXPECT_EQ(x.texto(d + QStringLiteral("valorSaldoExercicioSeguinteCaixaEquivalentesCaixaAtual")),
              QStringLiteral("960.00"));
    EXPECT_EQ(x.texto(b + QStringLiteral("valorReceitaOrcamentariaOrdinariaAtual")), QStringLiteral("1950.00"));
    EXPECT_EQ(x.texto(b + QStringLiteral("valorDeducaoReceitaOrcamentariaOrdinariaAtual")), QStringLiteral("80.00"));
    // No previous exercise: every Anterior amount 0.00.
    for (const ElementoLido& e : x.folhas(QStringLiteral("remessa/anexo13")))
        if (e.nome.endsWith(u"Anterior"))
            EXPECT_EQ(e.texto, QStringLiteral("0.00")) << e.nome.toStdString();
    // Only fonte 520 has revenue of the loop list; only 510 expense.
    EXPECT_EQ(x.arvore(b + QStringLiteral("ingressosOutrasDestinacoesRecursos")),
              (QStringList{QStringLiteral("ingressosOutraDestinacaoRecursos"),
                           QStringLiteral("  nomeIngressosOutraDestinacaoRecursos=FONTE 520"),
                           QStringLiteral("  valorIngressosOutraDestinacaoRecursosAtual=40.00"),
                           QStringLiteral("  valorDeducaoIngressosOutraDestinacaoRecursosAtual=0.00"),
                           QStringLiteral("  valorIngressosOutraDestinacaoRecursosAnterior=0.00"),
                           QStringLiteral("  valorDeducaoIngressosOutraDestinacaoRecursosAnterior=0.00")}));
    EXPECT_EQ(x.texto(QStringLiteral("remessa/anexo13/anexoDados13/blocoCA13/dispendiosOutrasDestinacoesRecursos/"
                                     "dispendiosOutraDestinacaoRecursos/valorDispendiosOutraDestinacaoRecursosAtual")),
              QStringLiteral("300.00"));
}

TEST_F(ContasAnuaisDividaRestos, BalancoFinanceiroSemLancamentosSemListasDeOutrasFontes)
{
    const XMLLido x = gerar(QStringLiteral("anexo13-vazio"));
    EXPECT_FALSE(x.existe(QStringLiteral("remessa/anexo13/anexoDados13/blocoBA13/ingressosOutrasDestinacoesRecursos")));
    EXPECT_FALSE(x.existe(QStringLiteral("remessa/anexo13/anexoDados13/blocoCA13")));
}

// Each journal is filtered by the fonte codes of its own exercise: two
// digits up to 2018, three from 2019.
TEST_F(ContasAnuaisDividaRestos, BalancoFinanceiroFontesDeCadaExercicio)
{
    struct Caso {
        int ano;
        const char *fonteAtual, *fonteAnterior;
        bool comAnterior;
    };
    for (const Caso& k : {Caso{2019, "001", "00", true}, Caso{2018, "00", "00", true}, Caso{2018, "00", "", false}}) {
        SCOPED_TRACE(k.ano);
        banco().execute(QStringLiteral("delete from TBLANCONTABIL"));
        const QString mmaa = QStringLiteral("06") + QString::number(k.ano);
        const QByteArray m = mmaa.toLatin1(), d = refDespesa(k.fonteAtual), r = refReceita(k.fonteAtual);
        lancar(banco(), {"622920101", 2, "100.00", m.constData(), d.constData(), "Despesa Orçamentária"});
        lancar(banco(), {"621200000", 2, "200.00", m.constData(), r.constData()});
        std::unique_ptr<db::Database> anterior;
        QString caminhoAnterior;
        if (k.comAnterior) {
            anterior = bancoAnterior(k.ano);
            caminhoAnterior = anterior->connection();
            const QByteArray ma = (QStringLiteral("06") + QString::number(k.ano - 1)).toLatin1(),
                             da = refDespesa(k.fonteAnterior), ra = refReceita(k.fonteAnterior);
            lancar(*anterior, {"622920101", 2, "10.00", ma.constData(), da.constData(), "Despesa Orçamentária"});
            lancar(*anterior, {"621200000", 2, "20.00", ma.constData(), ra.constData()});
            anterior->disconnect();
        }
        ResultadoContasAnuais res;
        const XMLLido x = gerar(QStringLiteral("anexo13-") + QString::number(k.ano), k.ano, &res);
        const QString d13 = QStringLiteral("remessa/anexo13/anexoDados13/blocoADispendiosA13/");
        const QString b13 = QStringLiteral("remessa/anexo13/anexoDados13/blocoBA13/");
        EXPECT_EQ(x.texto(d13 + QStringLiteral("valorDespesaOrcamentariaOrdinariaAtual")), QStringLiteral("100.00"));
        EXPECT_EQ(x.texto(b13 + QStringLiteral("valorReceitaOrcamentariaOrdinariaAtual")), QStringLiteral("200.00"));
        EXPECT_EQ(x.texto(d13 + QStringLiteral("valorDespesaOrcamentariaOrdinariaAnterior")),
                  k.comAnterior ? QStringLiteral("10.00") : QStringLiteral("0.00"));
        EXPECT_EQ(x.texto(b13 + QStringLiteral("valorReceitaOrcamentariaOrdinariaAnterior")),
                  k.comAnterior ? QStringLiteral("20.00") : QStringLiteral("0.00"));
        EXPECT_EQ(res.avisos.contains(avisoSemAnoAnterior(k.ano - 1)), !k.comAnterior);
        if (anterior)
            QFile::remove(caminhoAnterior);
    }
}

TEST_F(ContasAnuaisDividaRestos, DividaFundadaSemContasDoGrupo22)
{
    const XMLLido x = gerar(QStringLiteral("anexo16-vazio"));
    const QString dados = QStringLiteral("remessa/anexo16/anexoDados16");
    EXPECT_EQ(x.filhos(dados), (QStringList{"obrigacaoINSSA16", "obrigacaoFGTSA16", "obrigacaoPASEPA16",
                                            "obrigacaoPrevidenciaA16", "precatoriosTJA16", "precatoriosTRTA16",
                                            "rpvsA16", "obrigacaoEnergiaA16", "obrigacaoSaneamentoA16"}));
    for (const ElementoLido& e : x.folhas(dados))
        EXPECT_EQ(e.texto, QStringLiteral("0.00")) << e.caminho.toStdString();
}

TEST_F(ContasAnuaisDividaRestos, DividaFundadaContasDoGrupo22)
{
    contaPassivo(1001, "221430101", "INSS PARCELADO", "0", "70");
    contaPassivo(1002, "221450101", "INSS", "0", "500", "30", "20");
    contaPassivo(1003, "222110102", "PARCELAMENTO CAERN B", "0", "40");
    contaPassivo(1004, "222110101", "PARCELAMENTO CAERN A", "0", "30");
    contaPassivo(1005, "222110103", "Parcelamento Caern", "0", "20");
    // A debt with a debit opening balance.
    contaPassivo(1006, "222110200", "EMPRESTIMO", "15", "0");
    contaPassivo(1007, "228910100", "FORA DO ANEXO", "0", "99");
    contaPassivo(1008, "227210100", "FORA DO ANEXO", "0", "99");

    const XMLLido x = gerar(QStringLiteral("anexo16"));
    const QString dados = QStringLiteral("remessa/anexo16/anexoDados16/");
    EXPECT_EQ(x.arvore(dados + QStringLiteral("obrigacaoINSSA16")),
              (QStringList{"valorAutorizacaoEmissao=0.00", "valorSaldoExercicioAnterior=500.00",
                           "valorMovimentoEmissao=30.00", "valorMovimentoPagamento=20.00",
                           "valorMovimentoCancelamento=0.00"}));
    QStringList saneamento;
    for (const ElementoLido& e : x.folhas(dados.chopped(1)))
        if (e.caminho.contains(u"obrigacaoSaneamentoA16") && e.nome == u"valorSaldoExercicioAnterior")
            saneamento << e.texto;
    EXPECT_EQ(saneamento, (QStringList{"30.00", "40.00"}));
    QStringList outras;
    for (const ElementoLido& e : x.folhas(dados + QStringLiteral("outrasObrigacoesA16")))
        if (e.nome == u"descricao" || e.nome == u"valorSaldoExercicioAnterior")
            outras << e.texto;
    EXPECT_EQ(outras, (QStringList{"Parcelamento Caern", "20.00", "EMPRESTIMO", "-15.00"}));
    EXPECT_FALSE(x.bytes.contains("FORA DO ANEXO"));
}

TEST_F(ContasAnuaisDividaRestos, DividaFlutuanteLinhasDoOperador)
{
    banco().execute(QStringLiteral("insert into TBREL01 (REL, OPERADOR, TIPO, SIT, REFERENCIA1, DESC0, VALOR01) "
                                   "values ('419', :o, '0001', '001', '2019S', 'OUTRO OPERADOR', 777)"),
                    {{"o", kOutroOperadorDivida}});
    {
        const XMLLido x = gerar(QStringLiteral("anexo17-vazio"));
        const QString dados = QStringLiteral("remessa/anexo17/anexoDados17/");
        EXPECT_TRUE(x.filhos(dados + QStringLiteral("restosPagarA17/restosPagarProcessadosA17")).isEmpty());
        EXPECT_TRUE(x.filhos(dados + QStringLiteral("restosPagarA17/restosPagarNaoProcessadosA17")).isEmpty());
        EXPECT_TRUE(x.filhos(dados + QStringLiteral("outrosA17")).isEmpty());
        EXPECT_EQ(x.texto(dados + QStringLiteral("depositosA17/depositoA17/descricao")),
                  QStringLiteral("Nada a Registrar"));
        EXPECT_FALSE(x.bytes.contains("777"));
    }
    registroRestos("2019", "S", "-150");
    registroRestos("2019", "N", "-150");
    registroRestos("9999", "S");
    const XMLLido x = gerar(QStringLiteral("anexo17"));
    const QString restos = QStringLiteral("remessa/anexo17/anexoDados17/restosPagarA17/");
    EXPECT_EQ(x.arvore(restos + QStringLiteral("restosPagarProcessadosA17")),
              (QStringList{"restoPagarProcessadoA17", "  exercicio=9999", "  saldoExercicioAnterior=100.00",
                           "  movimentoExercicioInscricao=0.00", "  movimentoExercicioPagamento=10.00",
                           "  movimentoExercicioCancelamento=0.00", "restoPagarProcessadoA17", "  exercicio=2019",
                           "  saldoExercicioAnterior=100.00", "  movimentoExercicioInscricao=0.00",
                           "  movimentoExercicioPagamento=10.00", "  movimentoExercicioCancelamento=150.00"}));
    EXPECT_EQ(x.texto(restos + QStringLiteral("restosPagarNaoProcessadosA17/restoPagarNaoProcessadoA17/"
                                              "movimentoExercicioCancelamento")),
              QStringLiteral("-150.00"));
    EXPECT_EQ(linhasRel(kRelAnexo17, kOperadorDivida), 0);
    EXPECT_EQ(linhasRel(kRelAnexo17, kOutroOperadorDivida), 1);
}

TEST_F(ContasAnuaisDividaRestos, RecursosNaoConsignadosPorExercicio)
{
    {
        const XMLLido x = gerar(QStringLiteral("quadro04-vazio"));
        const QString dados = QStringLiteral("remessa/quadro04/quadroDados04");
        EXPECT_EQ(
            x.arvore(dados + QStringLiteral("/origensRestosPagarQ04")),
            (QStringList{"exerciciosQ04", "  exercicioQ04", "    exercicio=", "    unidadesQ04", "      unidadeQ04",
                         "        codigoUnidade=201001", "        nomeUnidade=MUNICIPIO TESTE",
                         "        saldoExercicioAnterior=0.00", "        acrescimo=0.00", "        baixas=0.00"}));
        EXPECT_EQ(x.arvore(dados + QStringLiteral("/aplicacoesOutrosValoresQ04")),
                  (QStringList{"aplicacaoOutroValorQ04", "  descricao=", "  saldoExercicioAnterior=0.00",
                               "  acrescimo=0.00", "  baixas=0.00"}));
    }
    for (const char* ano : {"2020", "2018", "2019"}) {
        registroRestos(ano, "S");
        registroRestos(ano, "N");
    }
    const XMLLido x = gerar(QStringLiteral("quadro04"));
    QStringList exercicios, unidades;
    for (const ElementoLido& e : x.elementos)
        if (e.caminho.startsWith(u"remessa/quadro04/quadroDados04/origensRestosPagarQ04")) {
            if (e.nome == u"exercicio")
                exercicios << e.texto;
            if (e.nome == u"unidadeQ04")
                unidades << e.nome;
        }
    EXPECT_EQ(exercicios, (QStringList{"2018", "2019", "2020"}));
    EXPECT_EQ(unidades.size(), 3);
    EXPECT_EQ(linhasRel(kRelAnexoXX, kOperadorDivida), 0);
}

TEST_F(ContasAnuaisDividaRestos, RestosPagarPorPoderOrgaoEFonte)
{
    // Exercise 2018: 2017 inscriptions are December's, 2016 earlier ones.
    resto(1, "2016", "02001", "01", "100", "50");
    resto(2, "2017", "02001", "01", "200", "0");
    resto(3, "2017", "02", "01", "0", "40");
    pagar(501, 1, "2016", 1, "60", "0");
    pagar(502, 1, "2016", 2, "10", "0");
    pagar(503, 2, "2017", 1, "25", "0");
    cancelar(1, 1, "2016", "S", "5");
    cancelar(2, 1, "2016", "N", "7");

    const XMLLido x = gerar(QStringLiteral("quadro01"), 2018);
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/quadro01/quadroDados01/orgaosQ01")),
              (QStringList{"orgaoQ01",
                           "  codigoOrgao=1.0000",
                           "  nomeOrgao=LEGISLATIVO",
                           "  unidadesQ01",
                           "    unidadeQ01",
                           "      codigoUnidade=02001",
                           "      nomeUnidade=SECRETARIA DE ADMINISTRACAO",
                           "      fonteRecurso=1010000",
                           "      restoPagarProcessadoQ01",
                           "        inscritosExerciciosAnteriores=100.00",
                           "        inscritosDezembro=0.00",
                           "        pagos=50.00",
                           "        cancelados=5.00",
                           "      restoPagarNaoProcessadoQ01",
                           "        inscritosExerciciosAnteriores=50.00",
                           "        inscritosDezembro=0.00",
                           "        pagos=0.00",
                           "        cancelados=7.00",
                           "    unidadeQ01",
                           "      codigoUnidade=02001",
                           "      nomeUnidade=SECRETARIA DE ADMINISTRACAO",
                           "      fonteRecurso=1010000",
                           "      restoPagarProcessadoQ01",
                           "        inscritosExerciciosAnteriores=0.00",
                           "        inscritosDezembro=200.00",
                           "        pagos=25.00",
                           "        cancelados=0.00",
                           "      restoPagarNaoProcessadoQ01",
                           "        inscritosExerciciosAnteriores=0.00",
                           "        inscritosDezembro=0.00",
                           "        pagos=0.00",
                           "        cancelados=0.00",
                           "orgaoQ01",
                           "  codigoOrgao=2.0000",
                           "  nomeOrgao=EXECUTIVO",
                           "  unidadesQ01",
                           "    unidadeQ01",
                           "      codigoUnidade=02",
                           "      nomeUnidade=ORGAO DOIS",
                           "      fonteRecurso=1010000",
                           "      restoPagarProcessadoQ01",
                           "        inscritosExerciciosAnteriores=0.00",
                           "        inscritosDezembro=0.00",
                           "        pagos=0.00",
                           "        cancelados=0.00",
                           "      restoPagarNaoProcessadoQ01",
                           "        inscritosExerciciosAnteriores=0.00",
                           "        inscritosDezembro=40.00",
                           "        pagos=0.00",
                           "        cancelados=0.00"}));
}

TEST_F(ContasAnuaisDividaRestos, RestosPagarUmAUm)
{
    resto(7, "2020", "02001", "001", "100", "20", "22333444000155");
    resto(8, "2019", "02001", "001", "0", "30");
    // Paid in 2021: resto 8 was inscribed two years back; its payment names its own creditor.
    pagar(601, 8, "2019", 1, "0", "30", "22333444000155");
    pagar(602, 7, "2020", 1, "100", "0");
    pagar(603, 7, "2020", 2, "40", "0");

    const XMLLido x = gerar(QStringLiteral("quadro02"));
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/quadro02/quadroDados02/inscritosQ02/unidadesQ02")).mid(0, 11),
              (QStringList{"unidadeQ02", "  codigoUnidade=02001", "  nomeUnidade=SECRETARIA DE ADMINISTRACAO",
                           "  fonteRecurso=10010000", "  numeroEmpenho=8", "  data=2019-05-10",
                           "  classificacaoFuncionalProgramatica=100200104122000220011001000033903000",
                           "  credor=O'BRIEN COMERCIO LTDA", "  valorProcessado=0.00", "  valorNaoProcessado=30.00",
                           "unidadeQ02"}));
    QStringList credores, classificacoes, processados;
    for (const ElementoLido& e : x.folhas(QStringLiteral("remessa/quadro02/quadroDados02/pagosQ02"))) {
        if (e.nome == u"credor")
            credores << e.texto;
        if (e.nome == u"classificacaoFuncionalProgramatica")
            classificacoes << e.texto.right(8);
        if (e.nome == u"valorProcessado")
            processados << e.texto;
    }
    EXPECT_EQ(credores, (QStringList{"AB Serviços Ltda", "O'BRIEN COMERCIO LTDA", "O'BRIEN COMERCIO LTDA"}));
    // NDESP's first six characters and the STN sub-element.
    EXPECT_EQ(classificacoes, (QStringList{"33903007", "33903007", "33903007"}));
    EXPECT_EQ(processados, (QStringList{"0.00", "100.00", "-40.00"}));
}

} // namespace

} // namespace tavrin::test
