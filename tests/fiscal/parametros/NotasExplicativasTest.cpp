// The explanatory notes: the lookup every print uses, a new month starting
// from the newest earlier note of its unit, the editor's cancel and save,
// the refused empty note, and two workstations saving one key.
#include "ParametrosTeste.h"

#include "ControlesTeste.h"
#include "EsperaOutraConexao.h"
#include "ScriptedInteraction.h"
#include "db/Query.h"
#include "fiscal/parametros/EdicaoInfoReoRgf.h"
#include "fiscal/parametros/MensagensParametros.h"
#include "fiscal/parametros/forms/TFrmNotasExplicativas.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <thread>

namespace tavrin::test {

namespace {

class Notas : public ParametrosTeste {
protected:
    void SetUp() override
    {
        ParametrosTeste::SetUp();
        banco().execute(QStringLiteral("delete from TBNOTAS_EXPLIC"));
        nota("201001", "202101", "MAIS ANTIGA");
        nota("201001", "202103", "X");
        nota("101001", "202103", "Y");
        nota("201001", "202105", "MAIS NOVA"); // after April: never the start of April's note
    }
    static void nota(const char* unidade, const char* aaaamm, const char* texto)
    {
        banco().execute(QStringLiteral("insert into TBNOTAS_EXPLIC (TIPO, REFERENCIA, NOTA, UND_GESTORA, AAAAMM) "
                                       "values ('RREO', 'AI_REC', :nota, :ug, :mes)"),
                        {{"nota", QString::fromLatin1(texto)},
                         {"ug", QString::fromLatin1(unidade)},
                         {"mes", QString::fromLatin1(aaaamm)}});
    }
    static QStringList linhas(const char* unidade, const char* aaaamm)
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select NOTA from TBNOTAS_EXPLIC where TIPO = 'RREO' and REFERENCIA = 'AI_REC' "
                                "and UND_GESTORA = :ug and AAAAMM = :mes"));
        q.bind(QStringLiteral("ug"), QString::fromLatin1(unidade));
        q.bind(QStringLiteral("mes"), QString::fromLatin1(aaaamm));
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.field(0).asString();
        return r;
    }
    static ChaveNotaExplicativa abril(const char* unidade)
    {
        return chaveNotaExplicativa(QStringLiteral("RREO"), QStringLiteral("AI_REC"), QString::fromLatin1(unidade),
                                    Competencia(4, 2021));
    }
};

TEST_F(Notas, TheLookupFindsOnlyTheMonthsOwnNoteOfTheUnit)
{
    EXPECT_EQ(NotaExplicativaDoMes(banco(), QStringLiteral("RREO"), QStringLiteral("AI_REC"), QStringLiteral("201001"),
                                   Competencia(3, 2021)),
              std::optional<QString>(QStringLiteral("X")));
    EXPECT_EQ(NotaExplicativaDoMes(banco(), abril("201001")), std::nullopt);
    EXPECT_EQ(NotaExplicativaDoMes(banco(), QStringLiteral("RGF"), QStringLiteral("AI_REC"), QStringLiteral("201001"),
                                   Competencia(3, 2021)),
              std::nullopt);
    EXPECT_EQ(aaaammNota(Competencia(4, 2021)), QStringLiteral("202104"));
    EXPECT_EQ(subtituloNotaExplicativa(QStringLiteral("RGF"), QStringLiteral("AV")),
              QStringLiteral("V - Demonstrativo da Disponibilidade de Caixa e dos Restos a Pagar"));
    EXPECT_TRUE(subtituloNotaExplicativa(QStringLiteral("RGF"), QStringLiteral("AVI")).isEmpty());
}

TEST_F(Notas, AprilStartsFromMarchAndTheEditorCancelsOrSavesUnderApril)
{
    ScriptedInteraction ui;
    const NotaExplicativaAberta inicio = iniciarNotaExplicativa(banco(), abril("201001"));
    EXPECT_FALSE(inicio.existente);
    {
        TFrmNotasExplicativas editor(banco(), inicio, QStringLiteral("RREO I - Balanço Orçamentário Receita"));
        EXPECT_EQ(achar<QLabel>(editor, "lbRelatorio")->text(),
                  QStringLiteral("RREO I - Balanço Orçamentário Receita"));
        EXPECT_EQ(achar<QPlainTextEdit>(editor, "DBMemo1")->toPlainText(), QStringLiteral("X"));
        clicar(editor, "BitBtn2");
    }
    EXPECT_TRUE(linhas("201001", "202104").isEmpty());
    {
        TFrmNotasExplicativas editor(banco(), inicio, QStringLiteral("RREO"));
        clicar(editor, "BitBtn1");
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    EXPECT_EQ(linhas("201001", "202104"), QStringList{QStringLiteral("X")});
    EXPECT_EQ(linhas("201001", "202103"), QStringList{QStringLiteral("X")});
    // The other unit starts from its own note.
    EXPECT_EQ(iniciarNotaExplicativa(banco(), abril("101001")).texto, QStringLiteral("Y"));
    EXPECT_TRUE(iniciarNotaExplicativa(banco(), abril("201001")).existente);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(Notas, AnEmptyNoteIsRefusedAndWritesNothing)
{
    ScriptedInteraction ui;
    TFrmNotasExplicativas editor(banco(), iniciarNotaExplicativa(banco(), abril("201001")), QStringLiteral("RREO"));
    achar<QPlainTextEdit>(editor, "DBMemo1")->clear();
    clicar(editor, "BitBtn1");
    EXPECT_EQ(ui.messages(), QStringList{kMsgErroGravacaoNota});
    EXPECT_TRUE(linhas("201001", "202104").isEmpty());
}

// The first workstation holds its save open; the second waits for it, then
// finds its row and replaces the text: one row, the later text.
TEST_F(Notas, TwoWorkstationsSavingOneKeyLeaveOneRowWithTheLaterText)
{
    ScriptedInteraction ui;
    db::Database segunda;
    segunda.connect(caminhoBanco());
    const ChaveNotaExplicativa chave = abril("201001");
    auto primeira = std::make_unique<db::Transaction>(banco());
    travarControle(banco(), *primeira);
    banco().execute(QStringLiteral("insert into TBNOTAS_EXPLIC (TIPO, REFERENCIA, NOTA, UND_GESTORA, AAAAMM) "
                                   "values ('RREO', 'AI_REC', 'PRIMEIRA', '201001', '202104')"),
                    {}, primeira.get());
    bool gravou = false;
    std::thread outra([&] { gravou = gravarNotaExplicativa(segunda, chave, QStringLiteral("SEGUNDA")); });
    EXPECT_TRUE(esperarOutraConexao(banco(), kTravaLinhaControle));
    primeira->commit();
    outra.join();
    EXPECT_TRUE(gravou) << ui.messages().join('|').toStdString();
    EXPECT_EQ(linhas("201001", "202104"), QStringList{QStringLiteral("SEGUNDA")});
}

} // namespace

} // namespace tavrin::test
