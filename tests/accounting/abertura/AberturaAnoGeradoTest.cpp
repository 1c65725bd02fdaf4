// The opening balance sheet on the generator's small year: the button's
// mode-"3" rebuild leaves a journal that passes the check with month-00 lines
// balanced per unit, and the sheet of every unit is computed from them.
#include "DiarioTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "GeradorAno.h"
#include "accounting/abertura/BalancoAbertura.h"
#include "accounting/lancamentos/ConferenciaDiario.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"

#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

TEST(AberturaAnoGerado, TheButtonRebuildsTheOpeningLinesAndComputesEveryUnitsSheet)
{
    TempProgramFolder pasta;
    db::Database banco;
    abrirAnoGerado(banco, pasta.path() + QStringLiteral("abertura-ano.fdb"), gerador::ParametrosGeracao::pequeno(7));
    ASSERT_GT(banco.value(QStringLiteral("select count(*) from TBCAIXA where RD = 0 and OE = 0")).asInteger(), 0);
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    db::Query u(banco);
    u.setSql(QStringLiteral("select UND_GESTORA from TBEMPRESA order by UND_GESTORA"));
    u.open();
    QString lista;
    for (; !u.eof(); u.next())
        lista += (lista.isEmpty() ? QStringLiteral(" '") : QStringLiteral(", '")) + u.field(0).asString() +
                 QStringLiteral("' ");

    ScriptedInteraction ui;
    ui.type(QStringLiteral("S"));
    PassosBalancoAbertura p;
    p.escolherUnidades = [lista] { return std::optional<QString>(lista); };
    const ResultadoBalancoAbertura r =
        executarBalancoAbertura(banco, Competencia(12, 2021), QStringLiteral("52998224725"), p);
    ASSERT_EQ(r.situacao, SituacaoBalancoAbertura::Calculado) << ui.messages().join(u'\n').toStdString();
    const ConferenciaDiario c = conferirDiario(banco);
    EXPECT_TRUE(c.aprovado()) << c.erros.join(u'\n').toStdString();

    db::Query q(banco);
    q.setSql(QStringLiteral("select UND_GESTORA, sum(iif(DC = 1, VALOR, -VALOR)), count(*) from TBLANCONTABIL "
                            "where MMAA = '002021' group by UND_GESTORA"));
    q.open();
    ASSERT_FALSE(q.isEmpty());
    for (; !q.eof(); q.next())
        EXPECT_EQ(q.field(1).asCurrency(), Currency()) << q.field(0).asString().toStdString();

    // Report 198 holds every class 1 and 2 account of month 00 once per unit.
    EXPECT_EQ(banco.value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 198")).asInteger(),
              banco
                  .value(QStringLiteral("select count(*) from (select distinct CONTABIL, UND_GESTORA from "
                                        "TBLANCONTABIL where MMAA = '002021' and substring(CONTABIL from 1 for 1) in "
                                        "('1', '2'))"))
                  .asInteger());
    // The printed rows end with the two general totals, the asset total first.
    ASSERT_TRUE(r.linhas);
    const int ref = r.linhas->columnIndex(QStringLiteral("REFERENCIA1"));
    QStringList totais;
    for (int i = 0; i < r.linhas->rowCount(); ++i) {
        const QString m = r.linhas->value(i, ref).asString();
        if (m == u"TOTAL_AT" || m == u"TOTAL_PA")
            totais << m;
    }
    EXPECT_EQ(totais, (QStringList{QStringLiteral("TOTAL_AT"), QStringLiteral("TOTAL_PA")}));
    EXPECT_EQ(banco.value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString(), QStringLiteral("N"));
}

} // namespace tavrin::test
