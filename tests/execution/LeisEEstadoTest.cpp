// Two things a unit meets at the start of its year: the year opening keeps
// the exercise's laws (its budget law dated in the year before among them),
// which its decrees then cite; and the reallocation between fontes, which a
// unit in Paraíba does not enter.
#include "LinhasConsulta.h"
#include "MovimentosTeste.h"

#include "core/Mensagens.h"
#include "db/Query.h"
#include "execution/AberturaExercicio.h"
#include "execution/Decreto.h"
#include "execution/forms/TFrmRemanejamentoRecursos.h"
#include "registries/Registry.h"
#include "registries/RegistrosPlano.h"

#include "ScriptedInteraction.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

namespace tavrin::test {

namespace {

class AberturaLeis : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        banco().execute(QStringLiteral("delete from TBLEIS"));
        ExecucaoTeste::SetUp();
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().IdUnidadeTrabalho = QStringLiteral("01");
        ctx().PastaPrograma = pasta_->path();
        dotacaoComCodigo(1, QStringLiteral("02001"), QStringLiteral("2001"), QStringLiteral("1000.00"));
    }

    // A law registered as the operator registers it in "Leis Contábeis".
    void lei(const char* numero, const QDate& data, int tipo, const char* descricao)
    {
        Registry r(registroLeis());
        r.abrir();
        r.incluir();
        r.definir(QStringLiteral("NUMERO"), QString::fromLatin1(numero));
        r.definir(QStringLiteral("DATA"), data);
        r.definir(QStringLiteral("TIPO"), tipo);
        r.sairCampo(QStringLiteral("TIPO"));
        r.definir(QStringLiteral("DESCRICAO"), QString::fromUtf8(descricao));
        if (tipo == 0) {
            r.definir(QStringLiteral("VALOR"), dinheiro("1000000.00"));
            r.definir(QStringLiteral("PERCENTUAL"), dinheiro("20.00"));
        }
        ScriptedInteraction ui;
        ui.yes().yes();
        ASSERT_TRUE(r.gravar()) << numero << ": " << ui.messages().join(u'|').toStdString();
    }

    bool abrirExercicio()
    {
        AberturaExercicio a(banco(), ContextoRotinas::atual());
        a.backup = [](const QString&) { return ResultadoBackup::Realizado; };
        ScriptedInteraction ui;
        ui.yes().yes().type(QStringLiteral("N"));
        const bool ok = a.executar();
        EXPECT_EQ(ui.messages().value(ui.messages().size() - 1), kMsgAberturaRealizada)
            << ui.messages().join(u'|').toStdString();
        return ok;
    }

    static QStringList leis()
    {
        return linhasConsulta(banco(), QStringLiteral("select trim(NUMERO) from TBLEIS order by NUMERO"));
    }
};

} // namespace

// The 2021 database as copied from 2020: the laws of 2020 and before, and
// those of 2021, the budget law passed on the last day of 2020. The opening
// keeps the exercise's laws, a law of its first day, its budget law and
// guidelines of 2020 and the plan in force since 2018, and deletes the older
// budget law, guidelines and plan and the credit laws of 2020, the last day
// of 2020's too. A supplementary decree of 2021 then cites the budget law and
// is saved under its ceiling.
TEST_F(AberturaLeis, TheOpeningKeepsTheExercisesLawsAndADecreeCitesItsBudgetLaw)
{
    const struct {
        const char* numero;
        QDate data;
        int tipo;
        const char* descricao;
        bool fica;
    } casos[] = {
        {"00102019", {2019, 12, 18}, 0, "LOA 2020", false},
        {"00122020", {2020, 12, 31}, 0, "LOA 2021", true},
        {"00502019", {2019, 7, 10}, 2, "LDO 2020", false},
        {"00602020", {2020, 7, 10}, 2, "LDO 2021", true},
        {"00402013", {2013, 11, 20}, 1, "PPA 2014-2017", false},
        {"00802017", {2017, 11, 20}, 1, "PPA 2018-2021", true},
        {"00302020", {2020, 5, 4}, 3, "CREDITO ESPECIAL 2020", false},
        {"00352020", {2020, 12, 31}, 3, "CREDITO ESPECIAL DE DEZEMBRO", false},
        {"00032021", {2021, 1, 1}, 3, "CREDITO ESPECIAL 2021", true},
    };
    QStringList ficam;
    for (const auto& c : casos) {
        ASSERT_NO_FATAL_FAILURE(lei(c.numero, c.data, c.tipo, c.descricao));
        if (c.fica)
            ficam << QString::fromLatin1(c.numero);
    }
    ficam.sort();
    ASSERT_TRUE(abrirExercicio());
    EXPECT_EQ(leis(), ficam);

    QStringList citaveis;
    for (const LeiAutorizativa& l : leisParaDecreto(banco()))
        citaveis << l.numero;
    EXPECT_EQ(citaveis, (QStringList{"00032021", "00122020"}));
    ScriptedInteraction ui;
    const auto loa = leiOrcamentaria(banco());
    ASSERT_TRUE(loa) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(loa->numero, QStringLiteral("00122020"));

    ContextoDecreto c{QStringLiteral("012021"), QStringLiteral("201001"), QStringLiteral("52998224725"), 1};
    c.hoje = QDate(2021, 1, 20);
    LinhaDecreto l{QStringLiteral("0001"),  QStringLiteral("2021"), QDate(2021, 1, 15),
                   QStringLiteral("02001"), QStringLiteral("04"),   QStringLiteral("122"),
                   QStringLiteral("0002"),  QStringLiteral("2001"), QStringLiteral("3390300000"),
                   QStringLiteral("001")};
    l.TIPO = QLatin1Char('S');
    l.VALOR = l.VALOR_AD = dinheiro("100.00");
    l.LEI = QStringLiteral("00122020");
    ui.yes().yes();
    EXPECT_TRUE(gravarLinhaDecreto(banco(), c, l, ModoDecreto::Incluir)) << ui.messages().join(u'|').toStdString();
    EXPECT_EQ(banco()
                  .value(QStringLiteral("select count(*) from TBDECRETO where NUMERO = '0001' and LEI = '00122020' "
                                        "and VALOR = 100"))
                  .asInt(),
              1);
}

// A budget law is the exercise's when passed in the year before it or later:
// with none of 2021 registered yet, the latest one, of 2020's budget, passed
// on the last day of 2019, goes; passed on the first day of 2020, it stays.
TEST_F(AberturaLeis, TheLatestBudgetLawStaysWhenPassedInTheYearBefore)
{
    const struct {
        QDate data;
        bool fica;
    } casos[] = {{{2019, 12, 31}, false}, {{2020, 1, 1}, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        banco().execute(QStringLiteral("delete from TBLEIS"));
        ASSERT_NO_FATAL_FAILURE(lei("00102019", {2018, 12, 20}, 0, "LOA 2019"));
        ASSERT_NO_FATAL_FAILURE(lei("00112019", c.data, 0, "LOA 2020"));
        ASSERT_TRUE(abrirExercicio());
        EXPECT_EQ(leis(), c.fica ? QStringList{"00112019"} : QStringList{});
    }
}

// "&Incluir" of the reallocation between fontes is off for a unit whose state
// heading is Paraíba's, and on for any other state (Rio Grande do Norte's,
// whose rules also differ, and one with no rule of its own); the transfer
// between elements keeps it everywhere.
TEST_F(ExecucaoTeste, TheReallocationIsNotEnteredInParaiba)
{
    EXPECT_TRUE(estadoParaiba(QStringLiteral("ESTADO DA PARAÍBA")));
    EXPECT_FALSE(estadoParaiba(QStringLiteral("ESTADO DA PARAIBA")));
    EXPECT_FALSE(estadoParaiba(QStringLiteral("ESTADO DO RIO GRANDE DO NORTE")));
    EXPECT_TRUE(estadoRioGrandeDoNorte(QStringLiteral("ESTADO DO RIO GRANDE DO NORTE")));
    const struct {
        const char* estado;
        bool incluir;
    } casos[] = {{"ESTADO DA PARAÍBA", false}, {"ESTADO DO RIO GRANDE DO NORTE", true}, {"ESTADO DE PERNAMBUCO", true}};
    ScriptedInteraction ui;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        ctx().TituloEstado = QString::fromUtf8(c.estado);
        TFrmRemanejamentoRecursos fontes(false);
        fontes.show();
        auto* incluir = fontes.findChild<QPushButton*>(QStringLiteral("btnIncluir"));
        ASSERT_TRUE(incluir);
        EXPECT_EQ(incluir->isEnabled(), c.incluir);
        // The search by action stands in its box, " Consulta ".
        auto* consulta = fontes.findChild<QGroupBox*>(QStringLiteral("gbConsulta"));
        ASSERT_TRUE(consulta);
        EXPECT_EQ(consulta->title(), QStringLiteral(" Consulta "));
        EXPECT_TRUE(consulta->findChild<QWidget*>(QStringLiteral("EditConsultaAcao")));
        QTest::mouseClick(incluir, Qt::LeftButton);
        EXPECT_EQ(fontes.findChild<QWidget*>(QStringLiteral("EditAcao"))->isVisible(), c.incluir);
        TFrmRemanejamentoRecursos elementos(true);
        EXPECT_TRUE(elementos.findChild<QPushButton*>(QStringLiteral("btnIncluir"))->isEnabled());
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'|').toStdString();
}

} // namespace tavrin::test
