// The budget and execution annexes on the 2021 fixture: the budget-annex
// forms with the executed amounts (annual balance) and with the proposal
// (LOA), Anexo I, the consolidated-by-source print, Anexo XI in the three
// scopes, the expense by function and source, Anexo II of revenue and
// Anexo XIX, and the launcher window; every print read back from its PDF.
#include "BancoTeste.h"
#include "ScriptedInteraction.h"

#include "accounting/atualizacao/PassosAtualizacao.h"

#include "db/Query.h"
#include "planning/EmissaoLOA.h"
#include "planning/forms/TTelaLOA.h"
#include "planning/relatorios/TQr_Rel_LOA_AnexoI.h"
#include "planning/relatorios/TQr_Rel_LOA_Consolidado_Fonte.h"
#include "planning/relatorios/TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA.h"
#include "planning/relatorios/TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A.h"
#include "report/Render.h"
#include "statements/balanco/BalancoAnual.h"
#include "statements/balanco/forms/TFrmBalancoAnual.h"
#include "statements/orcamento/DemonstrativoFuncaoFonte.h"
#include "statements/orcamento/TQr_Emi_ConsolidadoSegundoNaturezaEconomica.h"
#include "statements/orcamento/TQr_Emi_EspecificacaoDaReceita.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavrin::test {

namespace {

const QString kCpf = QStringLiteral("52998224725");

// The text of a PDF line by line as it stands on the page, columns side by side.
QString textoLayout(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString semBrancos(QString t)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    return t.remove(brancos);
}

// The text holds `esperado`, blanks and line breaks aside.
::testing::AssertionResult contem(const QString& texto, const QString& esperado)
{
    if (semBrancos(texto).contains(semBrancos(esperado)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << esperado.toStdString() << "\" not in:\n" << texto.toStdString();
}

struct Dotacao {
    QString orgao = QStringLiteral("02001"), funcao = QStringLiteral("04"), subfuncao = QStringLiteral("122"),
            programa = QStringLiteral("0002"), acao = QStringLiteral("2001"), ndesp = QStringLiteral("3390300000"),
            fonte = QStringLiteral("001"), ov = QStringLiteral("O");
    const char *proposta = "0", *lei = "0", *veMes = "0", *veAteMes = "0", *vpMes = "0", *vpAteMes = "0",
               *remanDeb = "0", *remanCred = "0", *sup = "0";
};

// Rows of a layout given by hand, every value as text.
std::shared_ptr<report::MemoryRowSource> linhas(const QStringList& colunas, const QList<QStringList>& valores)
{
    auto r = std::make_shared<report::MemoryRowSource>(colunas);
    for (const QStringList& l : valores) {
        std::vector<db::Value> v;
        for (int i = 0; i < l.size(); ++i)
            v.emplace_back(colunas[i].startsWith(QLatin1String("VALOR")) ? db::Value(dinheiro(l[i])) : db::Value(l[i]));
        r->addRow(v);
    }
    return r;
}

QString textoPdf(report::Report& r, const QString& arquivo)
{
    gravarPDFLOA(r, arquivo);
    return textoLayout(arquivo);
}

class AnexosOrcamento : public BancoAnoTeste {
protected:
    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        ctx().CpfOperador = kCpf;
        ctx().CompetenciaAtual = QStringLiteral("032021");
        ctx().UltimaAtualizacao = 99;
        ctx().NotaRodape = QStringLiteral("Nota do sistema.");
        ctx().NomeGestor = QStringLiteral("GESTOR TESTE");
        ctx().NomeContador = QStringLiteral("CONTADOR TESTE");
        ctx().CrcContador = QStringLiteral("RN-1234");
        for (const char* t : {"TBREL01", "TBRECFOR", "TBDESPFOR", "TBFONTE"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("delete from TBORGAO where CODIGO in ('02000', '02003')"));
        const char* const registros[] = {
            "update or insert into TBNDESP (CODIGO, DESCR) values ('3000000000', 'DESPESAS CORRENTES') matching "
            "(CODIGO)",
            "update or insert into TBNDESP (CODIGO, DESCR) values ('3100000000', 'PESSOAL E ENCARGOS') matching "
            "(CODIGO)",
            "update or insert into TBNDESP (CODIGO, DESCR) values ('3190000000', 'APLICACOES DIRETAS') matching "
            "(CODIGO)",
            "update or insert into TBNDESP (CODIGO, DESCR) values ('3300000000', 'OUTRAS DESPESAS CORRENTES') matching "
            "(CODIGO)",
            "update or insert into TBNDESP (CODIGO, DESCR) values ('3390000000', 'APLICACOES DIRETAS') matching "
            "(CODIGO)",
            "update or insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE') matching (CODIGO)",
            "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('001', 'RECURSOS ORDINARIOS', 'S', 1)",
            "insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) values ('002', 'RECURSOS VINCULADOS', 'S', 1)",
        };
        for (const char* s : registros)
            banco().execute(QString::fromUtf8(s));
    }

    static void dotacao(const Dotacao& d)
    {
        banco().execute(
            QStringLiteral(
                "insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                "VL_PROPOSTA, VL_LEIATUAL, VL_VEMES, VL_VEATMES, VL_VPEMES, VL_VPEATMES, VL_REMANDEB, VL_REMANCRED, "
                "VL_SUP, OV, FS, ANOLOA) values ('000001', :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, "
                ":fonte, :proposta, :lei, :vemes, :veatmes, :vpmes, :vpatmes, :rdeb, :rcred, :sup, :ov, 'F', '2021')"),
            {{"orgao", d.orgao},
             {"funcao", d.funcao},
             {"subfuncao", d.subfuncao},
             {"programa", d.programa},
             {"acao", d.acao},
             {"ndesp", d.ndesp},
             {"fonte", d.fonte},
             {"proposta", dinheiro(QString::fromLatin1(d.proposta))},
             {"lei", dinheiro(QString::fromLatin1(d.lei))},
             {"vemes", dinheiro(QString::fromLatin1(d.veMes))},
             {"veatmes", dinheiro(QString::fromLatin1(d.veAteMes))},
             {"vpmes", dinheiro(QString::fromLatin1(d.vpMes))},
             {"vpatmes", dinheiro(QString::fromLatin1(d.vpAteMes))},
             {"rdeb", dinheiro(QString::fromLatin1(d.remanDeb))},
             {"rcred", dinheiro(QString::fromLatin1(d.remanCred))},
             {"sup", dinheiro(QString::fromLatin1(d.sup))},
             {"ov", d.ov}});
    }

    // The summary by expense nature the monthly "Atualizar" stores (TBDESPFOR)
    // from the appropriations' totals, which the hand-made rows stand in for.
    static void gravarTotaisMensais()
    {
        db::Transaction t(banco());
        const atualizacao::ParametrosAtualizacao p{.competencia = ctx().CompetenciaAtual};
        atualizacao::EstadoAtualizacao e(banco(), t, p);
        e.mes = p.competencia.left(2).toInt();
        e.ano = p.competencia.mid(2, 4);
        e.dotacoes.carregar(banco(), t, e.ano);
        atualizacao::AtualizarDespesaPrevista(e);
        e.despFor.gravar(banco(), t);
        t.commit();
    }

    // Three appropriations: 625,00 committed (600,00 in 02001), 1.750,00
    // proposed; their monthly totals stored, as when a user emits after
    // "Atualizar".
    static void tresDotacoes()
    {
        dotacao(
            {.proposta = "1000", .lei = "1000", .veMes = "100", .veAteMes = "200", .vpMes = "50", .vpAteMes = "100"});
        dotacao({.ndesp = QStringLiteral("3190110000"),
                 .ov = QStringLiteral("V"),
                 .proposta = "500",
                 .lei = "500",
                 .veAteMes = "300",
                 .vpAteMes = "300",
                 .remanDeb = "40",
                 .remanCred = "10"});
        dotacao({.orgao = QStringLiteral("03001"), .proposta = "250", .lei = "250", .veMes = "25"});
        gravarTotaisMensais();
    }

    PedidoBalancoAnual pedido(const QSet<QString>& marcados)
    {
        PedidoBalancoAnual p = pedidoBalancoAnual(marcados, ctx());
        p.pasta = dir_.path();
        return p;
    }
    // Runs the annual balance for the boxes to PDF files; the text of each file by name.
    QMap<QString, QString> balanco(const QSet<QString>& marcados)
    {
        PedidoBalancoAnual p = pedido(marcados);
        QMap<QString, QString> textos;
        for (const QString& a : emitirBalancoAnual(banco(), p, gravarPDFLOA, {}))
            textos.insert(QFileInfo(a).fileName(), textoLayout(a));
        return textos;
    }
    QString arquivo(const QString& nome) const { return QDir(dir_.path()).filePath(nome); }
    QTemporaryDir dir_;
};

} // namespace

TEST(AnexosOrcamentoRegras, LevelsOfNaturesRevenueCodesAndOrganHeadings)
{
    using C = NivelNaturezaLOA::Coluna;
    const struct {
        const char* ndesp;
        const char* codigo;
        int recuo;
        C coluna;
        bool negrito, categoria;
    } naturezas[] = {
        {"3000000000", "3", 0, C::Categoria, true, true},
        {"3300000000", "3.3", 3, C::Natureza, true, false},
        {"3390000000", "3.3.90", 6, C::Elemento, true, false},
        {"3390300000", "3.3.90.30", 9, C::Elemento, false, false},
        {"3390300100", "3.3.90.30.01", 12, C::Elemento, false, false},
        {"3390300102", "3.3.90.30.01.02", 15, C::Elemento, false, false},
    };
    for (const auto& c : naturezas) {
        const NivelNaturezaLOA n = nivelNaturezaLOA(QString::fromLatin1(c.ndesp));
        EXPECT_EQ(n.codigo, QString::fromLatin1(c.codigo)) << c.ndesp;
        EXPECT_EQ(n.recuo, c.recuo) << c.ndesp;
        EXPECT_EQ(n.coluna, c.coluna) << c.ndesp;
        EXPECT_EQ(n.negrito, c.negrito) << c.ndesp;
        EXPECT_EQ(n.categoria, c.categoria) << c.ndesp;
    }

    using R = NivelEspecificacaoReceita;
    const struct {
        const char* codigo;
        R::Coluna coluna;
        int recuo;
    } receitas[] = {
        {"1000000000", R::Categoria, 0}, {"1100000000", R::SubCategoria, 1}, {"1110000000", R::Fonte, 2},
        {"1112000000", R::Fonte, 3},     {"1112500000", R::Fonte, 5},        {"1112500100", R::Fonte, 8},
        {"1112005000", R::Fonte, 8},   // zeros in c5c6 and a pair in c7c8: rules 4 and 6, the last wins
        {"0000000001", R::Nenhuma, 0}, // no rule holds: the code alone
    };
    for (const auto& c : receitas) {
        const R n = nivelEspecificacaoReceita(QString::fromLatin1(c.codigo));
        EXPECT_EQ(n.coluna, c.coluna) << c.codigo;
        EXPECT_EQ(n.recuo, c.recuo) << c.codigo;
    }

    EXPECT_EQ(codigoElementoAnexoXIX(QStringLiteral("3390300000")), QStringLiteral("3390.30.00.00"));

    const QHash<QString, QString> descricoes{{QStringLiteral("02001"), QStringLiteral("ADMINISTRACAO")},
                                             {QStringLiteral("03001"), QStringLiteral("CAMARA")}};
    const QHash<QString, QString> poderes{{QStringLiteral("02001"), QStringLiteral("2")},
                                          {QStringLiteral("03001"), QStringLiteral("1")}};
    EXPECT_EQ(cabecalhoOrgaoLOA(QStringLiteral("02001"), descricoes, poderes).poder,
              QStringLiteral("02.0000-EXECUTIVO"));
    EXPECT_EQ(cabecalhoOrgaoLOA(QStringLiteral("02001"), descricoes, poderes).orgao,
              QStringLiteral("02.001-ADMINISTRACAO"));
    EXPECT_EQ(cabecalhoOrgaoLOA(QStringLiteral("03001"), descricoes, poderes).poder,
              QStringLiteral("03.0000-LEGISLATIVO"));
    const CabecalhoOrgaoLOA ausente = cabecalhoOrgaoLOA(QStringLiteral("05001"), descricoes, poderes);
    EXPECT_TRUE(ausente.poder.isEmpty() && ausente.orgao.isEmpty());

    const FechamentoCategoriaLOA deficit = fechamentoCategoriaLOA(true, dinheiro("500"), dinheiro("625"));
    EXPECT_EQ(deficit.deficit, QStringLiteral("DÉFICIT DO ORÇAMENTO CORRENTE"));
    EXPECT_EQ(*deficit.valorDeficit, dinheiro("125"));
    EXPECT_EQ(deficit.totalReceita, dinheiro("625"));
    EXPECT_EQ(deficit.totalDespesa, dinheiro("625"));
    const FechamentoCategoriaLOA superavit = fechamentoCategoriaLOA(false, dinheiro("90"), dinheiro("40"));
    EXPECT_EQ(superavit.superavit, QStringLiteral("SUPERÁVIT DO ORÇAMENTO DE CAPITAL"));
    EXPECT_EQ(*superavit.valorSuperavit, dinheiro("50"));
    EXPECT_EQ(superavit.totalDespesa, dinheiro("90"));
    const FechamentoCategoriaLOA igual = fechamentoCategoriaLOA(true, dinheiro("10"), dinheiro("10"));
    EXPECT_TRUE(igual.deficit.isEmpty() && igual.superavit.isEmpty() && !igual.valorDeficit && !igual.valorSuperavit);
}

TEST_F(AnexosOrcamento, TheAnnualFormsAddTheCommittedAndTheLoaFormsTheProposal)
{
    tresDotacoes();
    const QMap<QString, QString> t =
        balanco({QStringLiteral("CheckBox4"), QStringLiteral("CheckBox5"), QStringLiteral("CheckBox6"),
                 QStringLiteral("CheckBox7"), QStringLiteral("CheckBox8")});
    ASSERT_EQ(t.size(), 5) << t.keys().join(u',').toStdString();
    const QString anexoVI =
        t.value(QStringLiteral("ANEXO VI - ESPECIFICAÇÃO DA DESPESA POR ÓRGÃO - LEI 4320 de 1964_PCA.pdf"));
    EXPECT_TRUE(contem(anexoVI, QStringLiteral("Total Geral R$ 625,00")));
    EXPECT_TRUE(contem(anexoVI, QStringLiteral("Total do Órgão R$ 600,00")));
    EXPECT_TRUE(contem(anexoVI, QStringLiteral("Total do Órgão R$ 25,00")));
    EXPECT_TRUE(contem(anexoVI, QStringLiteral("02.0000-LEGISLATIVO")));
    EXPECT_TRUE(contem(anexoVI, QStringLiteral("03.0000-EXECUTIVO")));
    EXPECT_TRUE(contem(anexoVI, QStringLiteral("3.3.90.30 MATERIAL DE CONSUMO 300,00")));
    EXPECT_TRUE(contem(anexoVI, QStringLiteral("GESTOR")));
    EXPECT_TRUE(contem(anexoVI, QStringLiteral("CRC: RN-1234")));
    const QString anexoVIPrograma =
        t.value(QStringLiteral("ANEXO VI - DESPESA POR ÓRGÃO, FUNÇÃO, SUBFUNÇÃO E PROGRAMA_PCA.pdf"));
    EXPECT_TRUE(contem(anexoVIPrograma, QStringLiteral("Total do Órgão R$ 600,00")));
    EXPECT_TRUE(contem(anexoVIPrograma, QStringLiteral("Total do Órgão R$ 25,00")));
    EXPECT_TRUE(contem(anexoVIPrograma, QStringLiteral("04.122.0002.2001 MANUTENCAO 0,00 600,00 0,00")));
    EXPECT_TRUE(
        contem(t.value(QStringLiteral("ANEXO VII - DEMONSTRATIVO DE FUNÇÃO, SUBFUNÇÃO E PROGRAMA (P,A)_PCA.pdf")),
               QStringLiteral("Total R$ 0,00 625,00 0,00 625,00")));
    EXPECT_TRUE(
        contem(t.value(QStringLiteral("ANEXO VIII - DEMONSTRATIVO DE FUNÇÃO, SUBFUNÇÃO E PROGRAMA (V,S)_PCA.pdf")),
               QStringLiteral("Total R$ 325,00 300,00 0,00 625,00")));
    const QString anexoIX =
        t.value(QStringLiteral("ANEXO IX - DEMONSTRATIVO DA DESPESA POR ÓRGÃO E FUNÇÃO CONSOLIDADO_PCA.pdf"));
    EXPECT_TRUE(contem(anexoIX, QStringLiteral("Total R$ 625,00")));
    EXPECT_TRUE(contem(anexoIX, QStringLiteral("Página : 1/1")));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBREL01")).asInt(), 0);

    // The same forms from the LOA: the proposal, no signature block.
    ctx().AnoLOA = QStringLiteral("2021");
    PedidoEmissaoLOA loa;
    loa.marcados = {4, 5, 7, 10, 12};
    loa.anoLOA = QStringLiteral("2021");
    loa.competencia = QStringLiteral("032021");
    loa.operador = kCpf;
    loa.pasta = dir_.path();
    QMap<int, QString> l;
    for (const QString& a : emitirRelatoriosLOAEmPDF(banco(), loa))
        for (int n : {4, 5, 7, 10, 12})
            if (QFileInfo(a).fileName().startsWith(tituloRelatorioLOA(*relatorioLOA(n), loa.escopo)))
                l.insert(n, textoLayout(a));
    ASSERT_EQ(l.size(), 5);
    EXPECT_TRUE(contem(l[7], QStringLiteral("Total Geral R$ 1.750,00")));
    EXPECT_TRUE(contem(l[7], QStringLiteral("Total do Órgão R$ 1.500,00")));
    EXPECT_TRUE(contem(l[10], QStringLiteral("Total do Órgão R$ 250,00")));
    EXPECT_TRUE(contem(l[4], QStringLiteral("Total R$ 0,00 1.750,00 0,00 1.750,00")));
    EXPECT_TRUE(contem(l[5], QStringLiteral("Total R$ 1.250,00 500,00 0,00 1.750,00")));
    EXPECT_TRUE(contem(l[12], QStringLiteral("Total R$ 1.750,00")));
    for (const QString& texto : l) {
        EXPECT_FALSE(texto.contains(QStringLiteral("GESTOR"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("CRC:"))) << texto.toStdString();
    }
}

TEST_F(AnexosOrcamento, UnknownCodesFunction66AndZeroFunctions)
{
    // Organ and nature: an unknown category is a blank line that counts nothing.
    TQr_Rel_LOA_Despesa_por_orgao_AnexoIIA orgao(banco(), true);
    orgao.setRows(linhas({QStringLiteral("ORGAO"), QStringLiteral("NDESP"), QStringLiteral("VALOR01")},
                         {{QStringLiteral("02001"), QStringLiteral("3000000000"), QStringLiteral("100")},
                          {QStringLiteral("02001"), QStringLiteral("3390300000"), QStringLiteral("100")},
                          {QStringLiteral("02001"), QStringLiteral("9000000000"), QStringLiteral("77")}}));
    const QString t = textoPdf(orgao, arquivo(QStringLiteral("orgao.pdf")));
    EXPECT_TRUE(contem(t, QStringLiteral("Total Geral R$ 100,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("77,00"))) << t.toStdString();

    // VS form: function "66" blank, a function of zeros in bold, a programme without description.
    TQr_Rel_LOA_Funcao_Subfuncao_Programa_VS_Anexo1A vs(banco(), false);
    const QStringList colunas{QStringLiteral("FUNCAO"),  QStringLiteral("SUBFUNCAO"), QStringLiteral("PROGRAMA"),
                              QStringLiteral("VALOR01"), QStringLiteral("VALOR02"),   QStringLiteral("VALOR03")};
    vs.setRows(linhas(colunas, {{"04", "666", "6666", "10", "20", "0"},
                                {"04", "122", "6666", "10", "20", "0"},
                                {"04", "122", "0999", "10", "20", "0"},
                                {"10", "666", "6666", "0", "0", "0"},
                                {"66", "666", "6666", "5", "5", "5"}}));
    const report::Document doc = vs.prepare();
    bool zeroNegrito = false;
    for (const report::DrawOp& op : doc.pages.front().ops)
        if (op.text == QStringLiteral("SAUDE"))
            zeroNegrito = op.font.bold;
    EXPECT_TRUE(zeroNegrito);
    const QString v = textoPdf(vs, arquivo(QStringLiteral("vs.pdf")));
    EXPECT_TRUE(contem(v, QStringLiteral("10 SAUDE 0,00 0,00 0,00 0,00")));
    EXPECT_TRUE(contem(v, QStringLiteral("04.122.0999 10,00 20,00 0,00")));
    EXPECT_TRUE(contem(v, QStringLiteral("Total R$ 10,00 20,00 0,00 30,00")));
    EXPECT_FALSE(v.contains(QStringLiteral("5,00"))) << v.toStdString();
    EXPECT_TRUE(contem(v, QStringLiteral("Ordinário Vinculado Especial Total")));
}

TEST_F(AnexosOrcamento, AnnexIDeficitSurplusAndTheDeductionLine)
{
    const QStringList colunas{QStringLiteral("TIPO"),    QStringLiteral("SIT"),         QStringLiteral("REFERENCIA1"),
                              QStringLiteral("DESC0"),   QStringLiteral("REFERENCIA2"), QStringLiteral("DESC1"),
                              QStringLiteral("VALOR01"), QStringLiteral("VALOR02"),     QStringLiteral("VALOR03"),
                              QStringLiteral("VALOR04"), QStringLiteral("VALOR05")};
    TQr_Rel_LOA_AnexoI anexo(banco(), true);
    anexo.setRows(linhas(
        colunas, {{"0001", "001", "1000000000", "RECEITAS CORRENTES", "3000000000", "DESPESAS CORRENTES", "0", "500",
                   "0", "625", "0"},
                  {"0001", "002", "1100000000", "IMPOSTOS", "3100000000", "PESSOAL", "500", "0", "625", "0", "0"},
                  {"0001", "013", "9000000000", "DEDUCOES DA RECEITA", "", "", "-40", "-40", "0", "0", "0"},
                  {"0002", "014", "2000000000", "RECEITAS DE CAPITAL", "4000000000", "DESPESAS DE CAPITAL", "0", "80",
                   "0", "80", "0"}}));
    const QString t = textoPdf(anexo, arquivo(QStringLiteral("anexoI.pdf")));
    // Current half: expense above revenue (500 - 40).
    EXPECT_TRUE(contem(t, QStringLiteral("DÉFICIT DO ORÇAMENTO CORRENTE 165,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("TOTAL 625,00 TOTAL 625,00")));
    // Capital half balanced: line 3 repeats the totals.
    EXPECT_TRUE(contem(t, QStringLiteral("TOTAL 80,00 TOTAL 80,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("DE CAPITAL 0,00")));
    // The deduction prints once.
    EXPECT_EQ(t.count(QStringLiteral("-40,00")), 2) << t.toStdString(); // the line and the summary
    EXPECT_TRUE(contem(t, QStringLiteral("SUPERÁFIT")));
    EXPECT_TRUE(contem(t, QStringLiteral("RESERVA DE CONTINGECIA")));
    // Revenue 500 - 40 + 80 = 540 against 705 of expense.
    EXPECT_TRUE(contem(t, QStringLiteral("DÉFICIT 165,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("TOTAL GERAL 705,00")));

    // Balanced summary: "SUPERÁFIT" and "DÉFICIT" show 0,00, prepared twice without doubling.
    TQr_Rel_LOA_AnexoI igual(banco(), false);
    igual.setRows(linhas(colunas, {{"0001", "001", "1000000000", "RECEITAS CORRENTES", "3000000000",
                                    "DESPESAS CORRENTES", "0", "300", "0", "300", "0"}}));
    igual.prepare();
    const QString e = textoPdf(igual, arquivo(QStringLiteral("igual.pdf")));
    EXPECT_TRUE(contem(e, QStringLiteral("TOTAL 300,00 TOTAL 300,00")));
    EXPECT_TRUE(contem(e, QStringLiteral("DÉFICIT 0,00")));
    EXPECT_TRUE(contem(e, QStringLiteral("SUPERÁFIT 0,00")));
    EXPECT_TRUE(contem(e, QStringLiteral("TOTAL GERAL 300,00")));
}

TEST_F(AnexosOrcamento, TheAnnualAnnexIPrintsTheCollectedRevenueAgainstTheCommittedExpense)
{
    tresDotacoes();
    const char* const receitas[][2] = {{"1100000000", "500.00"}, {"1300000000", "200.00"}, {"2100000000", "80.00"}};
    for (const auto& r : receitas)
        banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORATMES) values (:c, :v)"),
                        {{"c", QString::fromLatin1(r[0])}, {"v", dinheiro(QString::fromLatin1(r[1]))}});
    const QString t =
        balanco({QStringLiteral("CheckBox1")})
            .value(QStringLiteral("DEMONSTRATIVO DA RECEITA E DESPESA SEGUNDO A CATEGORIA ECONÔMICA_PCA.pdf"));
    EXPECT_TRUE(contem(t, QStringLiteral("TOTAL DA RECEITA CORRENTE 700,00 TOTAL DA DESPESA CORRENTE 625,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("SUPERÁVIT DO ORÇAMENTO CORRENTE 75,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("TOTAL 700,00 TOTAL 700,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("SUPERÁVIT DO ORÇAMENTO DE CAPITAL 80,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("EXERCÍCIO:2021")));
    EXPECT_TRUE(contem(t, QStringLiteral("GESTOR")));
}

TEST_F(AnexosOrcamento, TheConsolidatedBySourcePrintsZerosAndTheSameTotalsTwice)
{
    TQr_Rel_LOA_Consolidado_Fonte r(banco(), QStringLiteral("1"));
    r.setRows(linhas(
        {QStringLiteral("FONTE"), QStringLiteral("VALOR01"), QStringLiteral("VALOR02"), QStringLiteral("VALOR03")},
        {{"001", "100", "200", "0"}, {"002", "0", "0", "0"}, {"099", "1", "2", "3"}}));
    r.prepare();
    const QString t = textoPdf(r, arquivo(QStringLiteral("fonte.pdf")));
    EXPECT_TRUE(contem(t, QStringLiteral("001 RECURSOS ORDINARIOS 100,00 200,00 0,00 300,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("002 RECURSOS VINCULADOS 0,00 0,00 0,00 0,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("099 1,00 2,00 3,00 6,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("Total R$ 101,00 202,00 3,00 306,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("GESTOR")));
}

TEST_F(AnexosOrcamento, AnnexXIInEachScope)
{
    tresDotacoes();
    // The incorporated body's appropriation.
    dotacao({.orgao = QStringLiteral("04001"), .lei = "1000", .veMes = "1", .vpMes = "1"});
    const struct {
        int ultima;
        const char* linha;
    } casos[] = {
        // Lei, Esp+Ext, Sup, Anu, Reman, Autorizada, Emp mês, Emp até, Pag mês, Pag até, Restos, Saldo
        {99, "Total Geral dos Poderes 2.750,00 0,00 0,00 0,00 30,00* 2.780,00 126,00 626,00 51,00 451,00 175,00 "
             "2.154,00"},
        {98, "Total Geral dos Poderes 1.750,00 0,00 0,00 0,00 30,00* 1.780,00 125,00 625,00 50,00 450,00 175,00 "
             "1.155,00"},
        {1, "Total Geral dos Poderes 1.500,00 0,00 0,00 0,00 30,00* 1.530,00 100,00 600,00 50,00 450,00 150,00 "
            "930,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ultima);
        ctx().UltimaAtualizacao = c.ultima;
        const QString t =
            balanco({QStringLiteral("CheckBox10")})
                .value(QStringLiteral(
                    "ANEXO XI - COMPARATIVO DA DESPESA AUTORIZADA COM REALIZADA - LEI 4320 de 1964_PCA.pdf"));
        EXPECT_TRUE(contem(t, QString::fromLatin1(c.linha)));
        // The note shows the reallocation received alone.
        EXPECT_TRUE(contem(t, QStringLiteral("* Total do Remanejamento R$ 40,00")));
        EXPECT_TRUE(contem(t, QStringLiteral("Remanej.")));
        EXPECT_FALSE(t.contains(QStringLiteral("Transferência")));
    }
    // Organ 0203 comes under 02000, whose heading is blank until that organ exists.
    ctx().UltimaAtualizacao = 99;
    banco().execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, "
                                   "INCORPORADO) values ('02003', 'SECRETARIA DE SAUDE', 1, 'N', '2', '201001', 'N')"));
    banco().execute(QStringLiteral("update TBLOADESPESAS set ORGAO = '02003' where ORGAO = '02001'"));
    const QString titulo =
        QStringLiteral("ANEXO XI - COMPARATIVO DA DESPESA AUTORIZADA COM REALIZADA - LEI 4320 de 1964_PCA.pdf");
    QString t = balanco({QStringLiteral("CheckBox10")}).value(titulo);
    EXPECT_FALSE(t.contains(QStringLiteral("02000 -"))) << t.toStdString();
    EXPECT_TRUE(contem(t, QStringLiteral("Total do Poder 1.500,00")));
    banco().execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, "
                                   "INCORPORADO) values ('02000', 'PODER EXECUTIVO', 1, 'N', '2', '201001', 'N')"));
    t = balanco({QStringLiteral("CheckBox10")}).value(titulo);
    EXPECT_TRUE(contem(t, QStringLiteral("02000 - PODER EXECUTIVO")));
    EXPECT_TRUE(contem(t, QStringLiteral("02003 - SECRETARIA DE SAUDE")));
}

TEST_F(AnexosOrcamento, ExpenseByFunctionAndSource)
{
    empenho(1000001, QStringLiteral("100.00"), QStringLiteral("012021"));
    empenho(1000002, QStringLiteral("50.00"), QStringLiteral("022021"));
    empenho(1000003, QStringLiteral("30.00"), QStringLiteral("022021"));
    empenho(1000004, QStringLiteral("999.00"), QStringLiteral("042021")); // after the competência
    empenho(3000001, QStringLiteral("70.00"), QStringLiteral("012021"));  // another work group
    empenho(4000001, QStringLiteral("20.00"), QStringLiteral("012021"));  // incorporated body
    banco().execute(QStringLiteral("update TBEMPENHO set FONTE = '002' where NEMP = 1000002"));
    banco().execute(QStringLiteral("update TBEMPENHO set FUNCAO = '10' where NEMP = 1000003"));
    banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = '03001' where NEMP = 3000001"));
    banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = '04001' where NEMP = 4000001"));
    anulacao(1, 1000001, QStringLiteral("10.00"), QStringLiteral("022021"));
    anulacao(2, 1000001, QStringLiteral("15.00"), QStringLiteral("042021")); // after the competência
    anulacao(3, 1000003, QStringLiteral("30.00"), QStringLiteral("032021")); // the whole função 10
    anulacao(4, 3000001, QStringLiteral("5.00"), QStringLiteral("012021"));

    const auto valores = [&] {
        QMap<QString, QString> m;
        db::Query q(banco());
        q.setSql(QStringLiteral("select FUNCAO, FONTE, VALOR01, DESC0, DESC1, SIT from TBREL01 where REL = '421' and "
                                "OPERADOR = :op order by SIT"));
        q.bind(QStringLiteral("op"), kCpf);
        q.open();
        for (; !q.eof(); q.next())
            m.insert(q.field(0).asString().trimmed() + u'/' + q.field(1).asString().trimmed(),
                     q.field(2).asCurrency().format() + u'|' + q.field(3).asString().trimmed() + u'|' +
                         q.field(4).asString().trimmed());
        return m;
    };
    const struct {
        int ultima;
        QMap<QString, QString> esperado;
    } casos[] = {
        {99,
         {{"04/001", "175,00|ADMINISTRACAO|RECURSOS ORDINARIOS"},
          {"04/002", "50,00|ADMINISTRACAO|RECURSOS VINCULADOS"},
          {"10/001", "0,00|SAUDE|RECURSOS ORDINARIOS"}}},
        {98,
         {{"04/001", "155,00|ADMINISTRACAO|RECURSOS ORDINARIOS"},
          {"04/002", "50,00|ADMINISTRACAO|RECURSOS VINCULADOS"},
          {"10/001", "0,00|SAUDE|RECURSOS ORDINARIOS"}}},
        {1,
         {{"04/001", "90,00|ADMINISTRACAO|RECURSOS ORDINARIOS"},
          {"04/002", "50,00|ADMINISTRACAO|RECURSOS VINCULADOS"},
          {"10/001", "0,00|SAUDE|RECURSOS ORDINARIOS"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ultima);
        const EscopoPacote escopo = escopoUltimaAtualizacao(c.ultima, 1, QStringLiteral("201001"));
        for (int vez = 0; vez < 2; ++vez)
            GerarDemonstrativoFuncaoFonte(banco(), QStringLiteral("421"), QStringLiteral("032021"), escopo, kCpf,
                                          QStringLiteral("1"));
        EXPECT_EQ(valores(), c.esperado);
    }

    // Through the run: a função fully annulled prints 0,00, and the totals.
    ctx().UltimaAtualizacao = 1;
    ctx().GrupoTrabalho = 1;
    const QString t = balanco({QStringLiteral("CheckBox37")})
                          .value(QStringLiteral("DEMONSTRATIVO DA DESPESA POR FUNÇÃO E FONTE_PCA.pdf"));
    EXPECT_TRUE(contem(t, QStringLiteral("Função: 04 ADMINISTRACAO")));
    EXPECT_TRUE(contem(t, QStringLiteral("Fonte: 001 RECURSOS ORDINARIOS 90,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("Total da Função R$ 140,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("Fonte: 001 RECURSOS ORDINARIOS 0,00 Total da Função R$ 0,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("Total R$ 140,00")));
    EXPECT_TRUE(contem(t, QStringLiteral("GESTOR")));
    EXPECT_EQ(banco().value(QStringLiteral("select count(*) from TBREL01 where REL = '421'")).asInt(), 0);
}

TEST_F(AnexosOrcamento, AnnexIIOfRevenueAndAnnexXIX)
{
    const char* const receitas[][2] = {{"1000000000", "700.00"}, {"1100000000", "500.00"}, {"1112500000", "500.00"},
                                       {"1300000000", "200.00"}, {"1321000000", "200.00"}, {"2000000000", "80.00"},
                                       {"1999000000", "0.00"}};
    for (const auto& r : receitas)
        banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORATMES) values (:c, :v)"),
                        {{"c", QString::fromLatin1(r[0])}, {"v", dinheiro(QString::fromLatin1(r[1]))}});
    const char* const despesas[][5] = {{"3390300000", "100.00", "900.00", "50.00", "450.00"},
                                       {"3390390000", "10.00", "0.00", "0.00", "0.00"},
                                       {"3390000000", "110.00", "900.00", "50.00", "450.00"}};
    for (const auto& d : despesas)
        banco().execute(QStringLiteral("insert into TBDESPFOR (CODIGO, REL, VLEMPMES, VLEMPATEMES, VLPGMES, "
                                       "VLPGATEMES) values (:c, '200', :em, :ea, :pm, :pa)"),
                        {{"c", QString::fromLatin1(d[0])},
                         {"em", dinheiro(QString::fromLatin1(d[1]))},
                         {"ea", dinheiro(QString::fromLatin1(d[2]))},
                         {"pm", dinheiro(QString::fromLatin1(d[3]))},
                         {"pa", dinheiro(QString::fromLatin1(d[4]))}});
    const QMap<QString, QString> t = balanco({QStringLiteral("CheckBox2"), QStringLiteral("CheckBox19")});
    const QString receita = t.value(QStringLiteral("ANEXO II - ESPECIFICAÇÃO DA RECEITA - LEI 4320 de 1964_PCA.pdf"));
    EXPECT_TRUE(contem(receita, QStringLiteral("EXERCÍCIO: 2021")));
    EXPECT_TRUE(contem(receita, QStringLiteral("1112500000 IPTU 500,00")));
    EXPECT_TRUE(
        contem(receita, QStringLiteral("1100000000 Código da receita não cadastrada no sistema - CADASTRE! 500,00")));
    EXPECT_TRUE(contem(receita, QStringLiteral("Total R$ 780,00")));
    EXPECT_FALSE(receita.contains(QStringLiteral("1999000000")));
    EXPECT_TRUE(contem(receita, QStringLiteral("Fonte Sub-Categoria Categ. Econômica")));

    const QString xix =
        t.value(QStringLiteral("ANEXO XIX - CONSOLIDADO SEGUNDO NATUREZA ECONÔMICA - LEI 4320 de 1964_PCA.pdf"));
    EXPECT_TRUE(contem(xix, QStringLiteral("3390.30.00.00 MATERIAL DE CONSUMO 100,00 1.000,00 50,00 500,00")));
    EXPECT_TRUE(contem(xix, QStringLiteral("3390.39.00.00 CADASTRE ESTE ELEMENTO DE DESPESA NA TABElA 10,00 10,00")));
    EXPECT_TRUE(contem(xix, QStringLiteral("Total - R$ 110,00 1.010,00 50,00 500,00")));
    EXPECT_FALSE(xix.contains(QStringLiteral("3390.00"))) << xix.toStdString();
    EXPECT_TRUE(contem(xix, QStringLiteral("EXERCICIO: 2021")));
    EXPECT_FALSE(xix.contains(QStringLiteral("/"))) << xix.toStdString(); // "Página: n", no page total

    // Prepared before printing, the totals do not double.
    TQr_Emi_EspecificacaoDaReceita r(banco(), QStringLiteral("1"), QStringLiteral("032021"));
    r.setRows(linhas({QStringLiteral("CODIGO"), QStringLiteral("VALORATMES")}, {{"1000000000", "700"}}));
    r.prepare();
    EXPECT_TRUE(contem(textoPdf(r, arquivo(QStringLiteral("receita.pdf"))), QStringLiteral("Total R$ 700,00")));
}

// Without the monthly totals the window says so and writes nothing; after
// "Atualizar" it writes the annexes.
TEST_F(AnexosOrcamento, TheLauncherWindowWritesTheAnnexesPdfs)
{
    tresDotacoes();
    ctx().CaminhoGeracao = dir_.path();
    const auto emitir = [] {
        TFrmBalancoAnual janela;
        janela.show();
        for (const char* c : {"CheckBox4", "CheckBox10"})
            janela.findChild<QCheckBox*>(QString::fromLatin1(c))->setChecked(true);
        janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        return janela.marcados();
    };
    banco().execute(QStringLiteral("delete from TBDESPFOR"));
    {
        ScriptedInteraction ui;
        EXPECT_FALSE(emitir().isEmpty());
        EXPECT_EQ(ui.messages(), QStringList{kMsgTotaisDesatualizados.arg(QStringLiteral("03/2021"))});
        EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
    }
    gravarTotaisMensais();
    ScriptedInteraction ui;
    EXPECT_TRUE(emitir().isEmpty());
    ctx().CaminhoGeracao.clear();
    const QString anexoVI = textoLayout(
        arquivo(QStringLiteral("ANEXO VI - ESPECIFICAÇÃO DA DESPESA POR ÓRGÃO - LEI 4320 de 1964_PCA.pdf")));
    EXPECT_TRUE(contem(anexoVI, QStringLiteral("Total Geral R$ 625,00")));
    EXPECT_TRUE(contem(anexoVI, QStringLiteral("EXERCÍCIO:2021")));
    const QString anexoXI = textoLayout(arquivo(
        QStringLiteral("ANEXO XI - COMPARATIVO DA DESPESA AUTORIZADA COM REALIZADA - LEI 4320 de 1964_PCA.pdf")));
    EXPECT_TRUE(contem(anexoXI, QStringLiteral("Total Geral dos Poderes 1.750,00")));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
}

TEST_F(AnexosOrcamento, TheLoaWindowPrintsTheFormsWithTheProposalAndNoSignatures)
{
    tresDotacoes();
    ctx().AnoLOA = QStringLiteral("2021");
    ctx().CaminhoGeracao = dir_.path();
    ScriptedInteraction ui;
    {
        TTelaLOA janela;
        janela.show();
        for (const char* c : {"CheckBox5", "CheckBox34"}) // 07 Anexo II A, 19 consolidated by source
            janela.findChild<QCheckBox*>(QString::fromLatin1(c))->setChecked(true);
        janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        EXPECT_TRUE(janela.marcados().isEmpty());
    }
    ctx().CaminhoGeracao.clear();
    // The scope the window starts with may add the unit to the names.
    const auto pdf = [&](const QString& inicio) {
        const QStringList l = QDir(dir_.path()).entryList({inicio + u'*'}, QDir::Files);
        return l.size() == 1 ? textoLayout(arquivo(l.front())) : QString();
    };
    const QString anexoIIA = pdf(QStringLiteral("ANEXO II A - DESPESA POR ÓRGÃO"));
    EXPECT_TRUE(contem(anexoIIA, QStringLiteral("Total Geral R$ 1.750,00")));
    EXPECT_FALSE(anexoIIA.contains(QStringLiteral("GESTOR")));
    const QString fonte = pdf(QStringLiteral("ANEXO - CONSOLIDADO POR FONTE (P,A)"));
    EXPECT_TRUE(contem(fonte, QStringLiteral("001 RECURSOS ORDINARIOS 0,00 1.750,00 0,00 1.750,00")));
    EXPECT_TRUE(contem(fonte, QStringLiteral("Total R$ 0,00 1.750,00 0,00 1.750,00")));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
}

} // namespace tavrin::test
