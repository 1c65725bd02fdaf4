// The LDO's complementary information typed through its window, opened from
// the ribbon over the small generated year: a row of every annex saved and
// seen again, kept in tbLDO, and carried by the 2019 annex files A29_ to A37_
// and by the 2020 ldo.xml at the places the court's layouts give; a refused
// save keeps every row as it was; the pages are saved all or none.
#include "LeituraSiai.h"
#include "LinhasConsulta.h"
#include "ScriptedInteraction.h"
#include "SiaiAnoGerado.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "exports/siai/ExecucaoSiai.h"
#include "exports/siai/LdoXML_2020.h"
#include "exports/siai/RemessasXML_2020.h"
#include "planning/forms/RegistroJanelasPlanejamento.h"
#include "planning/forms/TFrmCadComplemenrLDO.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmPrincipal.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <functional>
#include <map>

namespace tavrin::test {

namespace {

// Runs `fazer` on the window the ribbon's "Infomações Complementares" opens,
// then closes it; false when none opened.
bool pelaFaixa(TFrmPrincipal& principal, const std::function<void(TFrmCadComplemenrLDO&)>& fazer)
{
    bool aberta = false;
    QTimer::singleShot(0, [&] {
        if (auto* j = qobject_cast<TFrmCadComplemenrLDO*>(QApplication::activeModalWidget())) {
            aberta = true;
            fazer(*j);
            j->reject();
        }
    });
    principal.executarAcao(QStringLiteral("ActionInfoComplementar"));
    QApplication::processEvents();
    return aberta;
}

// Types `texto` into a cell as a user does: the cell's editor, then another cell.
void digitar(QTableWidget* g, int linha, int coluna, const QString& texto)
{
    ASSERT_NE(g, nullptr);
    g->setCurrentCell(linha, coluna);
    g->editItem(g->item(linha, coluna));
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, texto);
    g->setCurrentCell(linha, coluna == 1 ? 2 : 1);
}

void pagina(TFrmCadComplemenrLDO& j, const QString& titulo)
{
    auto* p = j.findChild<QTabWidget*>(QStringLiteral("Paginas"));
    for (int i = 0; i < p->count(); ++i)
        if (p->tabText(i) == titulo)
            p->setCurrentIndex(i);
    ASSERT_EQ(p->tabText(p->currentIndex()), titulo);
}

void gravar(TFrmCadComplemenrLDO& j)
{
    QTest::mouseClick(j.findChild<QPushButton*>(QStringLiteral("BtnGravar")), Qt::LeftButton);
}

// What the test types: the annex, its page, the grid row, then the texts
// from the grid's first typed column on.
struct Digitacao {
    int relatorio;
    const char* pagina;
    int linha;
    QStringList textos;
};

Currency reais(const QString& texto)
{
    return *Currency::parse(texto);
}

// The text of the first element of each name without children, in file order.
std::map<QString, QString> elementosXml(const QString& caminho)
{
    std::map<QString, QString> e;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "sem o arquivo " << caminho.toStdString();
        return e;
    }
    QXmlStreamReader x(&f);
    // The open elements: name, text, whether a child was seen.
    struct Aberto {
        QString nome, texto;
        bool comFilhos = false;
    };
    std::vector<Aberto> abertos;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (!abertos.empty())
                abertos.back().comFilhos = true;
            abertos.push_back({x.name().toString(), {}, false});
        } else if (x.isCharacters() && !abertos.empty()) {
            abertos.back().texto += x.text();
        } else if (x.isEndElement() && !abertos.empty()) {
            if (!abertos.back().comFilhos)
                e.try_emplace(abertos.back().nome, abertos.back().texto.trimmed());
            abertos.pop_back();
        }
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return e;
}

// The record of a text annex whose characters from `inicio` (from 1) begin with `chave`.
QString registro(const QStringList& linhas, int inicio, const QString& chave)
{
    for (const QString& l : linhas)
        if (l.mid(inicio - 1).startsWith(chave))
            return l;
    ADD_FAILURE() << "sem registro " << chave.toStdString();
    return {};
}

} // namespace

TEST_F(SiaiAnoGerado, LdoComplementaryInformationTypedThroughTheRibbonReachesTheAnnexFiles)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelasPlanejamento(principal);
    db::Database& b = BancoAno();

    // Level 1 only, as the ribbon's table has it; other levels see nothing.
    for (int nivel : {2, 3, 6}) {
        ctx().NivelAcesso = nivel;
        EXPECT_FALSE(pelaFaixa(principal, [](TFrmCadComplemenrLDO&) {})) << nivel;
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
    ctx().NivelAcesso = 1;

    const QString riscos = QStringLiteral("Riscos Fiscais e Providências");
    const QString metas = QStringLiteral("Metas Anuais");
    const QString renuncia = QStringLiteral("Estimativa e Compensação da Renúncia de Receita");
    const Digitacao digitadas[] = {
        {1, "Riscos Fiscais e Providências", 0, {"12.345,67", "PROVIDENCIA DIGITADA NA JANELA", "2.345,67"}},
        {2, "Metas Anuais", 0, {"1.111,11", "2.222,22", "3.333,33", "4.444,44", "5.555,55", "6.666,66"}},
        {3, "Avaliação do Cumprimento das Metas do Exercício Anterior", 0, {"7.777,77", "8.888,88"}},
        {4,
         "Metas Atuais Comparadas com as dos Três Exercícios Anteriores",
         0,
         {"100,00", "110,00", "121,00", "133,10", "146,41", "161,05"}},
        {5, "Evolução do Patrimônio Líquido", 0, {"9.000,00", "9.100,00", "9.200,00"}},
        {6, "Origem e Aplicação dos Recursos da Alienação de Ativos", 0, {"501,00", "502,00", "503,00"}},
        {7, "Avaliação da Situação Financeira e Atuarial do RPPS", 0, {"701,00", "702,00", "703,00"}},
        {8,
         "Estimativa e Compensação da Renúncia de Receita",
         -1, // a row the user adds
         {"ITBI", "ISENCAO", "PRIMEIRO IMOVEL", "801,00", "802,00", "803,00", "AUMENTO DE ARRECADACAO",
          "RENUNCIA DIGITADA"}},
        {9, "Margem de Expansão das Despesas Obrigatórias de Caráter Continuado", 0, {"9.999,99"}},
        {99, "Índices", 0, {"4,50", "", "", "", "100.000,00", "50.000,00"}},
    };
    int linhaRenuncia = -1;
    ASSERT_TRUE(pelaFaixa(principal, [&](TFrmCadComplemenrLDO& j) {
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Informações Complementares da LDO"));
        for (const Digitacao& d : digitadas) {
            SCOPED_TRACE(d.relatorio);
            pagina(j, QString::fromUtf8(d.pagina));
            QTableWidget* g = j.grade(d.relatorio);
            int linha = d.linha;
            if (linha < 0) {
                QTest::mouseClick(j.findChild<QPushButton*>(QStringLiteral("BtnIncluirLinha")), Qt::LeftButton);
                linha = linhaRenuncia = g->rowCount() - 1;
            }
            for (int c = 0; c < d.textos.size(); ++c)
                digitar(g, linha, c + 1, d.textos[c]);
        }
        // The goals' last two rows, the PPP revenue and expense A29_ writes as lines 9 and 10.
        QTableWidget* g = j.grade(2);
        ASSERT_EQ(g->rowCount(), 9);
        EXPECT_EQ(g->item(7, 0)->text(), QStringLiteral("Rec. Primárias advindas de PPP (IV)"));
        EXPECT_EQ(g->item(8, 0)->text(), QStringLiteral("Desp. Primárias geradas por PPP (V)"));
        // One "Gravar" after typing on every page saves them all, not only
        // the page shown.
        gravar(j);
    }));
    EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesLdoGravadas});

    // Opened again, each typed row is there as it was typed.
    ASSERT_TRUE(pelaFaixa(principal, [&](TFrmCadComplemenrLDO& j) {
        for (const Digitacao& d : digitadas) {
            SCOPED_TRACE(d.relatorio);
            const int linha = d.linha < 0 ? linhaRenuncia : d.linha;
            QTableWidget* g = j.grade(d.relatorio);
            ASSERT_LT(linha, g->rowCount());
            for (int c = 0; c < d.textos.size(); ++c)
                EXPECT_EQ(g->item(linha, c + 1)->text(), d.textos[c]) << c;
        }
    }));

    // tbLDO holds them by their keys, as typed.
    const auto valores = [&](const QString& sql) {
        db::Query q(b);
        q.setSql(sql);
        q.open();
        QStringList l;
        if (!q.eof())
            for (int c = 0; c < int(q.columns().size()); ++c)
                l << (q.field(c).isNull() ? QStringLiteral("null") : q.field(c).asString().trimmed());
        return l;
    };
    const char* const guardadas[] = {
        "RELATORIO = 1 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 12345.67 and DESCRICAO = 'PROVIDENCIA DIGITADA "
        "NA JANELA' and VALOR02 = 2345.67",
        "RELATORIO = 2 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 1111.11 and VALOR02 = 2222.22 and VALOR03 = "
        "3333.33 and VALOR04 = 4444.44 and VALOR05 = 5555.55 and VALOR06 = 6666.66",
        "RELATORIO = 3 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 7777.77 and VALOR02 = 8888.88",
        "RELATORIO = 4 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 100 and VALOR06 = 161.05",
        "RELATORIO = 5 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 9000 and VALOR02 = 9100 and VALOR03 = 9200",
        "RELATORIO = 6 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 501 and VALOR02 = 502 and VALOR03 = 503",
        "RELATORIO = 7 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 701 and VALOR02 = 702 and VALOR03 = 703",
        "RELATORIO = 8 and TRIBUTO = 'ITBI' and MODALIDADE = 'ISENCAO' and SPB = 'PRIMEIRO IMOVEL' and VALOR01 = 801 "
        "and VALOR02 = 802 and VALOR03 = 803 and COMPENSACAO = 'AUMENTO DE ARRECADACAO' and DESCRICAO = 'RENUNCIA "
        "DIGITADA'",
        "RELATORIO = 9 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 9999.99",
        "RELATORIO = 99 and PERCENTUAL01 = 4.5 and PERCENTUAL02 is null and VALOR01 = 100000 and VALOR02 = 50000",
    };
    for (const char* onde : guardadas)
        EXPECT_EQ(b.value(QStringLiteral("select count(*) from TBLDO where ") + QString::fromUtf8(onde)).asInt(), 1)
            << onde;
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from TBLDO where RELATORIO = 99")).asInt(), 1);

    // A refused save (a text where an amount goes) changes no row, not
    // even the sound one typed beside it.
    const QString todas = QStringLiteral("select count(*), sum(coalesce(VALOR01, 0)), sum(coalesce(VALOR02, 0)) "
                                         "from TBLDO");
    const QStringList antes = valores(todas);
    ui.clear();
    ASSERT_TRUE(pelaFaixa(principal, [&](TFrmCadComplemenrLDO& j) {
        pagina(j, metas);
        digitar(j.grade(2), 0, 2, QStringLiteral("9,99"));
        digitar(j.grade(2), 1, 1, QStringLiteral("mil reais"));
        gravar(j);
    }));
    EXPECT_EQ(ui.messages(), QStringList{kMsgPaginaLdoRecusada.arg(
                                 metas, kMsgValorLdoInvalido.arg(QStringLiteral("Ano Referência - Corrente R$"),
                                                                 QStringLiteral("Receitas Primárias (I)"),
                                                                 QStringLiteral("mil reais")))});
    EXPECT_EQ(valores(todas), antes);
    EXPECT_EQ(b.value(QStringLiteral("select count(*) from TBLDO where RELATORIO = 2 and GRUPO = 1 and SEQUENCIA = 1 "
                                     "and VALOR02 = 2222.22"))
                  .asInt(),
              1);

    // The 2019 annex files carry the typed figures where the court's
    // layouts put them (positions from 1).
    ctx().AnoExercicio = QStringLiteral("2019");
    QTemporaryDir dir;
    ExecucaoSiai e(b, ctx());
    e.valores().pasta = dir.path();
    e.valores().codigoUnidade = QStringLiteral("P038");
    QSet<QString> marcadas;
    for (int n = 29; n <= 37; ++n)
        marcadas.insert(QStringLiteral("CheckBox%1").arg(n));
    const ResultadoGeracaoSiai r = e.gerar(marcadas);
    ASSERT_TRUE(r.falha.isEmpty()) << r.falha.toStdString();
    const auto detalhe = [&](const char* codigo, int comprimento) {
        return lerArquivoTabelado(
            dir.filePath(QString::fromLatin1(codigo) + e.valores().periodo() + QStringLiteral(".TXT")),
            {{"0", 160, 0}, {"1", comprimento, 0}, {"9", 160, 0}})[QStringLiteral("1")];
    };
    // A29_, line 1: the six values, each pair's share of the GDP typed in the indices.
    const QString a29 = detalhe("A29_", 200).value(0);
    const std::pair<int, const char*> a29Campos[] = {{40, "1.111,11"},  {54, "2.222,22"},  {68, "1,11"},
                                                     {82, "3.333,33"},  {96, "4.444,44"},  {110, "3,33"},
                                                     {124, "5.555,55"}, {138, "6.666,66"}, {152, "5,56"}};
    for (const auto& [inicio, texto] : a29Campos)
        EXPECT_EQ(valorNaLinha(a29, inicio), reais(QString::fromUtf8(texto))) << inicio;
    // A30_, line 1: target, its share, realized, its share, the variation and its percent.
    const QString a30 = detalhe("A30_", 200).value(0);
    EXPECT_EQ(valorNaLinha(a30, 40), reais("7.777,77"));
    EXPECT_EQ(valorNaLinha(a30, 54), reais("7,78"));
    EXPECT_EQ(valorNaLinha(a30, 68), reais("8.888,88"));
    EXPECT_EQ(valorNaLinha(a30, 96), reais("1.111,11"));
    // A31_, line 1: the first year, then each year with its growth on the one before (10 %).
    const QString a31 = detalhe("A31_", 210).value(0);
    EXPECT_EQ(valorNaLinha(a31, 40), reais("100,00"));
    EXPECT_EQ(valorNaLinha(a31, 54), reais("110,00"));
    EXPECT_EQ(valorNaLinha(a31, 68), reais("10,00"));
    EXPECT_EQ(valorNaLinha(a31, 82), reais("121,00"));
    EXPECT_EQ(valorNaLinha(a31, 96), reais("10,00"));
    // A32_, line 1: the three years.
    const QString a32 = detalhe("A32_", 200).value(0);
    EXPECT_EQ(valorNaLinha(a32, 40), reais("9.000,00"));
    EXPECT_EQ(valorNaLinha(a32, 68), reais("9.100,00"));
    EXPECT_EQ(valorNaLinha(a32, 96), reais("9.200,00"));
    // A33_, line 2 is the first revenue row; A34_, line 4 the first row of grupo 1.
    for (const auto& [codigo, linha, primeiro] :
         {std::tuple{"A33_", "1  2", "501,00"}, std::tuple{"A34_", "1  4", "701,00"}}) {
        const QString l = registro(detalhe(codigo, 200), 1, QString::fromLatin1(linha));
        EXPECT_EQ(valorNaLinha(l, 40), reais(QString::fromUtf8(primeiro))) << codigo;
        EXPECT_EQ(valorNaLinha(l, 54), reais(QString::fromUtf8(primeiro)) + reais("1,00")) << codigo;
        EXPECT_EQ(valorNaLinha(l, 68), reais(QString::fromUtf8(primeiro)) + reais("2,00")) << codigo;
    }
    // A35_: SPB, tributo and modalidade in 50 characters each, then the three years and a zero.
    const QString a35 = registro(detalhe("A35_", 218), 3, QStringLiteral("PRIMEIRO IMOVEL"));
    EXPECT_EQ(a35.mid(52, 50).trimmed(), QStringLiteral("ITBI"));
    EXPECT_EQ(a35.mid(102, 50).trimmed(), QStringLiteral("ISENCAO"));
    EXPECT_EQ(valorNaLinha(a35, 153), reais("801,00"));
    EXPECT_EQ(valorNaLinha(a35, 167), reais("802,00"));
    EXPECT_EQ(valorNaLinha(a35, 181), reais("803,00"));
    EXPECT_EQ(valorNaLinha(a35, 195), Currency());
    // A36_, line 1; A37_, the first risk: its label, value, providência and its value.
    EXPECT_EQ(valorNaLinha(detalhe("A36_", 28).value(0), 5), reais("9.999,99"));
    const QString a37 = detalhe("A37_", 200).value(0);
    EXPECT_EQ(a37.mid(2, 50).trimmed(), QStringLiteral("Demandas Judiciais"));
    EXPECT_EQ(valorNaLinha(a37, 53), reais("12.345,67"));
    EXPECT_EQ(a37.mid(66, 50).trimmed(), QStringLiteral("PROVIDENCIA DIGITADA NA JANELA"));
    EXPECT_EQ(valorNaLinha(a37, 117), reais("2.345,67"));

    // The 2020 ldo.xml: the same figures in centavos, digits only.
    ctx().AnoExercicio = QStringLiteral("2020");
    QTemporaryDir dirXml;
    ExecucaoSiai e2020(b, ctx());
    e2020.valores().codigoUnidade = QStringLiteral("P038");
    GerarSIAI_LDO_XML_2020(b, dirXml.path(), dadosRemessaSiai(b, e2020.valores()));
    const std::map<QString, QString> xml = elementosXml(dirXml.filePath(QStringLiteral("ldo.xml")));
    const std::pair<const char*, const char*> esperados[] = {
        {"descricaoPassivoContingente", "Demandas Judiciais"},
        {"descricaoProvidencia", "PROVIDENCIA DIGITADA NA JANELA"},
        {"valor", "1234567"},
        {"valorInflacaoProjetada_Ano", "450"},
        {"valorProjecaoPIB_Ano", "10000000"},
        {"valorProjecaoRCL_Ano", "5000000"},
        {"valorReceitaTotal_Ano", "111111"},
        {"valorReceitaTotal_Ano_1", "333333"},
        {"valorReceitaTotal_Ano_2", "555555"},
        {"valorPrevistoReceitaTotal", "777777"},
        {"valorRealizadoReceitaTotal", "888888"},
        {"valorCorrenteReceitaTotal_Ano_3", "10000"},
        {"valorCorrenteReceitaTotal_2_Ano", "16105"},
        {"valorPatrimonio_Ano_2", "900000"},
        {"valorPatrimonio_Ano_4", "920000"},
        {"valorAlienacaoBensMoveis_Ano_2", "50100"},
        {"valorAumentoPermanenteReceita", "999999"},
    };
    for (const auto& [nome, texto] : esperados) {
        const auto i = xml.find(QString::fromLatin1(nome));
        ASSERT_NE(i, xml.end()) << nome;
        EXPECT_EQ(i->second, QString::fromLatin1(texto)) << nome;
    }
    // The waiver typed is among the delivered ones.
    QFile f(dirXml.filePath(QStringLiteral("ldo.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString todoXml = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(todoXml.contains(QStringLiteral("<tributo>ITBI</tributo>")));
    EXPECT_TRUE(todoXml.contains(QStringLiteral("<beneficiarios>PRIMEIRO IMOVEL</beneficiarios>")));
    EXPECT_TRUE(todoXml.contains(QStringLiteral("<ValorAnoReferencia>80100</ValorAnoReferencia>")));
    EXPECT_TRUE(todoXml.contains(QStringLiteral("<compensacao>AUMENTO DE ARRECADACAO</compensacao>")));
}

// Good values on the first and third pages and an amount with three
// decimals on the second: "Gravar" saves no page, names the second and its
// cell, and every page keeps what was typed; once the second is mended, one
// "Gravar" saves the three. "Sair" over typed changes asks first.
TEST_F(SiaiAnoGerado, LdoPagesAreSavedAllOrNoneAndSairAsksBeforeDiscarding)
{
    ScriptedInteraction ui;
    TFrmPrincipal principal;
    registrarJanelasPlanejamento(principal);
    ctx().NivelAcesso = 1;
    db::Database& b = BancoAno();
    const QString tabela = QStringLiteral("select RELATORIO, GRUPO, SEQUENCIA, VALOR01, VALOR02, VALOR03, VALOR04, "
                                          "VALOR05, VALOR06, DESCRICAO from TBLDO order by 1, 2, 3");
    const QStringList antes = linhasConsulta(b, tabela);
    const QString riscos = QStringLiteral("Riscos Fiscais e Providências");
    const QString metas = QStringLiteral("Metas Anuais");
    const QString avaliacao = QStringLiteral("Avaliação do Cumprimento das Metas do Exercício Anterior");
    const std::tuple<const QString&, int, const char*> digitadas[] = {{riscos, kRelLdoRiscos, "1.000,00"},
                                                                      {metas, kRelLdoMetas, "12,345"},
                                                                      {avaliacao, kRelLdoAvaliacao, "3.000,00"}};

    ASSERT_TRUE(pelaFaixa(principal, [&](TFrmCadComplemenrLDO& j) {
        // No caption of a column is cut.
        for (const AnexoLdo& a : anexosLdo()) {
            const QHeaderView* h = j.grade(a.relatorio)->horizontalHeader();
            for (int c = 0; c < h->count(); ++c)
                EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << a.titulo.toStdString() << ' ' << c;
        }
        // The amounts under the years each annex places them in: the
        // pension regime's oldest first (as its table in ldo.xml reads them),
        // net equity and the sales of assets newest first, the waivers from
        // the reference year on.
        const std::pair<int, QStringList> titulos[] = {
            {kRelLdoRiscos, {"Descrição", "Valor do Risco", "Descrição da Providência", "Valor da Providência"}},
            {kRelLdoMetas,
             {"Descrição", "Ano Referência - Corrente R$", "Ano Referência - Constante R$", "Ano+1 - Corrente R$",
              "Ano+1 - Constante R$", "Ano+2 - Corrente R$", "Ano+2 - Constante R$"}},
            {kRelLdoComparadas,
             {"Descrição", "Ano - 3 (Valor R$)", "Ano - 2 (Valor R$)", "Ano - 1 (Valor R$)",
              "Ano Referência (Valor R$)", "Ano+1 (Valor R$)", "Ano+2 (Valor R$)"}},
            {kRelLdoPatrimonio, {"Descrição", "Ano - 2 (Valor R$)", "Ano - 3 (Valor R$)", "Ano - 4 (Valor R$)"}},
            {kRelLdoAlienacao, {"Descrição", "Ano - 2 (Valor R$)", "Ano - 3 (Valor R$)", "Ano - 4 (Valor R$)"}},
            {kRelLdoRpps, {"Descrição", "Ano - 4 (Valor R$)", "Ano - 3 (Valor R$)", "Ano - 2 (Valor R$)"}},
            {kRelLdoRenuncia,
             {"Linha", "Tributo", "Modalidade", "Setor/Programa/Beneficiário", "Ano (Valor R$)", "Ano + 1 (Valor R$)",
              "Ano + 2 (Valor R$)", "Compensação", "Descrição"}},
        };
        for (const auto& [relatorio, esperados] : titulos) {
            const QTableWidget* g = j.grade(relatorio);
            QStringList vistos;
            for (int c = 0; c < g->columnCount(); ++c)
                vistos << g->horizontalHeaderItem(c)->text();
            EXPECT_EQ(vistos.join(u'|').toStdString(), esperados.join(u'|').toStdString()) << relatorio;
        }
        for (const auto& [titulo, relatorio, texto] : digitadas) {
            pagina(j, titulo);
            digitar(j.grade(relatorio), 0, 1, QString::fromUtf8(texto));
        }
        gravar(j);
        EXPECT_EQ(ui.messages(),
                  QStringList{kMsgPaginaLdoRecusada.arg(
                      metas, kMsgValorLdoInvalido.arg(QStringLiteral("Ano Referência - Corrente R$"),
                                                      QStringLiteral("Receita Total"), QStringLiteral("12,345")))});
        EXPECT_EQ(linhasConsulta(b, tabela), antes);
        auto* p = j.findChild<QTabWidget*>(QStringLiteral("Paginas"));
        EXPECT_EQ(p->tabText(p->currentIndex()), metas);
        EXPECT_EQ(j.grade(kRelLdoMetas)->currentRow(), 0);
        EXPECT_EQ(j.grade(kRelLdoMetas)->currentColumn(), 1);
        for (const auto& [titulo, relatorio, texto] : digitadas)
            EXPECT_EQ(j.grade(relatorio)->item(0, 1)->text(), QString::fromUtf8(texto)) << titulo.toStdString();

        ui.clear();
        digitar(j.grade(kRelLdoMetas), 0, 1, QStringLiteral("12,34"));
        gravar(j);
        EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesLdoGravadas});
    }));
    for (const char* onde : {"RELATORIO = 1 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 1000",
                             "RELATORIO = 2 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 12.34",
                             "RELATORIO = 3 and GRUPO = 1 and SEQUENCIA = 1 and VALOR01 = 3000"})
        EXPECT_EQ(b.value(QStringLiteral("select count(*) from TBLDO where ") + QString::fromUtf8(onde)).asInt(), 1)
            << onde;

    // "Sair" over nothing typed closes without a question; over a typed
    // change it asks: kept open on No, closed on Yes, nothing saved.
    const QStringList gravadas = linhasConsulta(b, tabela);
    ui.clear();
    ASSERT_TRUE(pelaFaixa(principal, [&](TFrmCadComplemenrLDO& j) {
        QTest::mouseClick(j.findChild<QPushButton*>(QStringLiteral("BtnSair")), Qt::LeftButton);
        EXPECT_FALSE(j.isVisible());
    }));
    EXPECT_TRUE(ui.questions().isEmpty());
    ASSERT_TRUE(pelaFaixa(principal, [&](TFrmCadComplemenrLDO& j) {
        auto* sair = j.findChild<QPushButton*>(QStringLiteral("BtnSair"));
        pagina(j, riscos);
        digitar(j.grade(kRelLdoRiscos), 1, 1, QStringLiteral("2.000,00"));
        ui.no();
        QTest::mouseClick(sair, Qt::LeftButton);
        EXPECT_TRUE(j.isVisible());
        ui.yes();
        QTest::mouseClick(sair, Qt::LeftButton);
        EXPECT_FALSE(j.isVisible());
    }));
    EXPECT_EQ(ui.questions(), QStringList(2, kMsgDescartarAlteracoes));
    EXPECT_EQ(linhasConsulta(b, tabela), gravadas);
}

} // namespace tavrin::test
