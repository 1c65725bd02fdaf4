// PPA and LOA entry on the 2021 year fixture: saves with their refusals, the
// split over fontes, the appropriations' lookups and locks, and the
// copy-back of the LOA into the PPA.
#include "db/Query.h"
#include "planning/AtualizacaoPPA.h"
#include "planning/DotacoesLOA.h"
#include "planning/ReceitasLOA.h"
#include "planning/ReceitasPPA.h"
#include "planning/RegrasPlanejamento.h"

#include "ImprimirQt.h"
#include "PlanejamentoTeste.h"
#include "ScriptedInteraction.h"
#include "core/CamposGravacao.h"
#include "core/Mensagens.h"

namespace tavrin::test {

TEST_F(Planejamento, PlanIsReadFromTheControlRow)
{
    const PlanoLOA p = lerPlanoLOA(banco());
    EXPECT_EQ(p.anoLoa, QStringLiteral("2022"));
    EXPECT_EQ(p.periodo, 2);
    // Reading does not refuse a period outside one to four: lerPlanoLOA still returns a plan, and
    // it is up to the caller to ask periodoValido before using the period.
    banco().execute(QStringLiteral("update TBNOTAS set PERIODOLOA = '7'"));
    EXPECT_FALSE(lerPlanoLOA(banco()).periodoValido());
}

TEST_F(Planejamento, PpaRevenueSavesOncePerCodeAndKind)
{
    ScriptedInteraction ui;
    // A deduction code with kind 3, which the save accepts; kind 5 is accepted for the same code
    // further down, and kind 1 is not.
    ReceitaPPA r{kDeducao, 3, {}};
    r.valores.leiAtual = dinheiro("10.00");
    r.valores.valor = {r.valores.leiAtual, r.valores.leiAtual, r.valores.leiAtual, r.valores.leiAtual};
    ui.yes().yes();
    EXPECT_TRUE(gravarReceitaPPA(banco(), r, true, QStringLiteral("1"), kCpf));
    // The kind is part of the key: the same code under another kind is a second row, not a
    // duplicate.
    r.tipoLanc = 5;
    EXPECT_TRUE(gravarReceitaPPA(banco(), r, true, QStringLiteral("1"), kCpf));
    // This answer is used up by the duplicate, so that check comes after the confirmation. The
    // refusals further down have no answer scripted, and pending() at the end shows none left
    // over.
    ui.yes();
    EXPECT_FALSE(gravarReceitaPPA(banco(), r, true, QStringLiteral("1"), kCpf));
    EXPECT_EQ(ui.messages().last(), kMsgReceitaPPAJaCadastrada);
    // Kind 1 of a deduction code, a zero base and a code outside the version
    // are refused before the question.
    r.tipoLanc = 1;
    EXPECT_FALSE(gravarReceitaPPA(banco(), r, true, QStringLiteral("1"), kCpf));
    EXPECT_EQ(ui.messages().last(), kMsgTipoLancInvalido);
    r.tipoLanc = 3;
    r.valores.leiAtual = Currency();
    EXPECT_FALSE(gravarReceitaPPA(banco(), r, false, QStringLiteral("1"), kCpf));
    r.valores.leiAtual = dinheiro("1.00");
    EXPECT_FALSE(gravarReceitaPPA(banco(), r, false, QStringLiteral("3"), kCpf));
    // Skips the duplicate and the invalid kind. Exactly two messages may remain, so this also
    // proves that the two successful saves showed none.
    EXPECT_EQ(ui.messages().mid(2), QStringList(2, kMsgInformacoesInvalidasReceita));
    EXPECT_EQ(ui.pending(), 0u);
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO, TIPO_LANC, VL_ANO_04, OPERADOR from RECEITA order by TIPO_LANC")),
              (QStringList{"9111250111|3|10.00|52998224725", "9111250111|5|10.00|52998224725"}));
}

TEST_F(Planejamento, PpaActionTakesTheNextControlNumberAndRefusesDuplicates)
{
    ScriptedInteraction ui;
    // An empty DESPESA table starts the numbering at one, already padded to the six characters of
    // a control number.
    EXPECT_EQ(proximoControleDespesa(banco()), QStringLiteral("000001"));
    EXPECT_EQ(completarControle(QStringLiteral("12")), QStringLiteral("000012"));
    // Padding applies to digits alone; text holding a letter comes back as it was, for the save to
    // refuse.
    EXPECT_EQ(completarControle(QStringLiteral("1x")), QStringLiteral("1x"));
    EXPECT_EQ(completarControle(QStringLiteral("1234567")), QStringLiteral("1234567")); // never cut
    DespesaPPA d{QStringLiteral("000012"),
                 QStringLiteral("02001"),
                 QStringLiteral("04"),
                 QStringLiteral("122"),
                 QStringLiteral("0002"),
                 QStringLiteral("2001"),
                 {}};
    // Three answers for four calls: the stored action and the two duplicates each get one, while
    // the malformed control number at the end has none scripted.
    ui.yes().yes().yes();
    EXPECT_TRUE(gravarDespesaPPA(banco(), d, true, {}, kCpf));
    // The next number follows the highest one stored, 000012, and not the count of rows, which
    // would give 000002.
    EXPECT_EQ(proximoControleDespesa(banco()), QStringLiteral("000013"));
    // Both the classification and the control number are repeated here, and the message names the
    // classification, so that check comes first.
    EXPECT_FALSE(gravarDespesaPPA(banco(), d, true, {}, kCpf));
    // Another action makes the classification new, which leaves the repeated control number as the
    // sole reason to refuse.
    d.acao = QStringLiteral("2002");
    EXPECT_FALSE(gravarDespesaPPA(banco(), d, true, {}, kCpf));
    d.controle = QStringLiteral("13"); // not six characters
    EXPECT_FALSE(gravarDespesaPPA(banco(), d, true, {}, kCpf));
    EXPECT_EQ(ui.messages(),
              (QStringList{kMsgFuncionalJaCadastrada, kMsgControleJaCadastrado, kMsgInformacoesInvalidas}));
    // One row proves that no refused save stored anything. The quantities were left at their
    // defaults and are stored as 1.00.
    EXPECT_EQ(linhas(QStringLiteral("select CONTROLE, QT_ANO_01, QT_ANO_04 from DESPESA")),
              QStringList{"000012|1.00|1.00"});
}

TEST_F(Planejamento, AplicarSetsOnlyTheTypedIndicesAndRecomputesEveryRow)
{
    ScriptedInteraction ui;
    // The four stored indices differ from one another, so the result shows which were replaced and
    // which were kept. The yearly values start at zero and must all be worked out anew.
    banco().execute(QStringLiteral(
        "insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, LEIATUAL, IND_ANO_01, IND_ANO_02, IND_ANO_03, IND_ANO_04, "
        "VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04) values ('1112500101', 1, 1, 1000, 1, 2, 3, 4, 0, 0, 0, 0)"));
    ui.yes();
    // One text per year, with a decimal comma. Both an empty text and 0,00 leave the stored index
    // alone, so this call cannot reset an index to zero; only the second year changes, from 2 to
    // 5.
    EXPECT_TRUE(
        aplicarReajustePPA(banco(), TabelaPPA::Receita,
                           {QStringLiteral("0,00"), QStringLiteral("5,00"), QString(), QStringLiteral("0,00")}));
    EXPECT_EQ(ui.questions(), QStringList{kMsgConfirmaReajuste});
    EXPECT_EQ(ui.messages(), QStringList{kMsgReajustesAplicados});
    // Each year grows from the one before, starting at LEIATUAL: 1000 by 1% is 1010.00, by 5% is
    // 1060.50, by 3% is 1092.315 and rounds to 1092.32, by 4% is 1136.01. The first year is
    // recomputed too, though its index did not change.
    EXPECT_EQ(linhas(QStringLiteral("select IND_ANO_01, IND_ANO_02, IND_ANO_03, IND_ANO_04, VL_ANO_01, VL_ANO_02, "
                                    "VL_ANO_03, VL_ANO_04 from RECEITA")),
              QStringList{"1.00|5.00|3.00|4.00|1010.00|1060.50|1092.32|1136.01"});
}

TEST_F(Planejamento, LoaForecastTakesThePpaValueOfTheLoaYear)
{
    banco().execute(QStringLiteral("insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, VL_ANO_01, VL_ANO_02) "
                                   "values ('1112500101', 1, 1, 10, 20)"));
    // The last argument is the LOA period and picks the VL_ANO column: period 2 reads VL_ANO_02,
    // which holds 20, and period 1 reads VL_ANO_01.
    EXPECT_EQ(valorReceitaPPA(banco(), kReceita, 1, 2), dinheiro("20.00"));
    EXPECT_EQ(valorReceitaPPA(banco(), kReceita, 1, 1), dinheiro("10.00"));
    // A kind with no PPA row and a period with no column both give zero instead of an error.
    EXPECT_EQ(valorReceitaPPA(banco(), kReceita, 3, 2), Currency());
    EXPECT_EQ(valorReceitaPPA(banco(), kReceita, 1, 5), Currency());
}

TEST_F(Planejamento, LoaForecastIsSplitOverTheFontesToTheCent)
{
    ScriptedInteraction ui;
    banco().execute(QStringLiteral("update TBNOTAS set ANOLOA = '2021'"));
    // The shares add up to 99.99 percent, so plain rounding would lose a cent of 100.00. The last
    // fonte takes what is left: 100.00 - 33.33 - 33.33 = 33.34.
    divisoes({{"001", "33.33"}, {"002", "33.33"}, {"003", "33.33"}});
    const PlanoLOA p{QStringLiteral("2021"), 1};
    // One answer confirms the save and the other accepts the split; the order is checked below
    // through questions().
    ui.yes().yes();
    EXPECT_TRUE(gravarPrevisaoLOA(banco(), p,
                                  {kReceita, QStringLiteral("001"), QStringLiteral("201001"), 1, dinheiro("100.00")},
                                  ModoPrevisao::Inclusao, contexto()));
    EXPECT_EQ(ui.questions(), (QStringList{kMsgConfirmarGravacao, kMsgPerguntaDistribuicao}));
    // The forecast was entered for fonte 001 alone, yet accepting the split stores a row for each
    // fonte with a share. VL_LEIATUAL stays zero, since a new forecast fills just the proposal.
    EXPECT_EQ(
        linhas(QStringLiteral("select FONTE, VL_PROPOSTA, VL_LEIATUAL, OPERADOR from TBLOARECEITA order by FONTE")),
        (QStringList{"001|33.33|0.00|52998224725", "002|33.33|0.00|52998224725", "003|33.34|0.00|52998224725"}));

    // Redistributing a new total replaces every fonte of the unit's code.
    ui.clear();
    ui.yes().yes();
    // The fonte given here is 002, but all three rows change. 10.00 at 33.33 percent rounds to
    // 3.33 twice, and the last fonte takes the remaining 3.34.
    EXPECT_TRUE(gravarPrevisaoLOA(banco(), p,
                                  {kReceita, QStringLiteral("002"), QStringLiteral("201001"), 1, dinheiro("10.00")},
                                  ModoPrevisao::Redistribuicao, contexto()));
    EXPECT_EQ(linhas(QStringLiteral("select FONTE, VL_PROPOSTA from TBLOARECEITA order by FONTE")),
              (QStringList{"001|3.33", "002|3.33", "003|3.34"}));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(Planejamento, LoaForecastRefusals)
{
    ScriptedInteraction ui;
    const PrevisaoLOA ok{kReceita, QStringLiteral("001"), QStringLiteral("201001"), 1, dinheiro("5.00")};
    ui.yes();
    EXPECT_TRUE(gravarPrevisaoLOA(banco(), plano(), ok, ModoPrevisao::Inclusao, contexto()));
    // No splits for LOA years after 2021: one question only.
    EXPECT_EQ(ui.questions(), QStringList{kMsgConfirmarGravacao});
    // The single answer goes to the duplicate. The three refusals after it have none scripted, and
    // the pending() check at the end confirms that the duplicate used this one.
    ui.yes();
    EXPECT_FALSE(gravarPrevisaoLOA(banco(), plano(), ok, ModoPrevisao::Inclusao, contexto()));
    // Each copy spoils one field of a forecast already known to be accepted, so each refusal has
    // one cause.
    PrevisaoLOA inativa = ok, semUnidade = ok, deducaoComoReceita = ok;
    inativa.fonte = QStringLiteral("009");
    semUnidade.undGestora = QStringLiteral("999999");
    deducaoComoReceita.codigo = kDeducao;
    EXPECT_FALSE(gravarPrevisaoLOA(banco(), plano(), inativa, ModoPrevisao::Inclusao, contexto()));
    EXPECT_FALSE(gravarPrevisaoLOA(banco(), plano(), semUnidade, ModoPrevisao::Inclusao, contexto()));
    EXPECT_FALSE(gravarPrevisaoLOA(banco(), plano(), deducaoComoReceita, ModoPrevisao::Inclusao, contexto()));
    // A refused fonte and an unknown unit share the general message, whereas a deduction code
    // entered with kind 1 gets the message about the kind.
    EXPECT_EQ(ui.messages(), (QStringList{kMsgReceitaJaPrevista, kMsgInformacoesInvalidas, kMsgInformacoesInvalidas,
                                          kMsgTipoLancInvalido}));
    EXPECT_EQ(ui.pending(), 0u);
}

TEST_F(Planejamento, FrozenForecastStaysAndDeleteDropsTheAccountLinksOfTheExerciseYear)
{
    ScriptedInteraction ui;
    // The nonzero VL_LEIATUAL is what freezes the row. Once it is set to zero below, the same
    // forecast can be deleted.
    banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, FONTE, UND_GESTORA, ANOLOA, TIPO_LANC, "
                                   "VERSAO_REC, VL_PROPOSTA, VL_LEIATUAL) "
                                   "values ('1112500101', '001', '201001', '2022', 1, 1, 10, 10)"));
    const PrevisaoLOA p{kReceita, QStringLiteral("001"), QStringLiteral("201001"), 1, {}};
    EXPECT_TRUE(previsaoCongelada(banco(), plano(), p));
    ui.yes();
    // The answer is yes, so the refusal comes from the frozen row and not from the user. It is
    // silent: the message list is still empty after both attempts.
    EXPECT_FALSE(excluirPrevisaoLOA(banco(), plano(), p, contexto()));
    PrevisaoLOA outroValor = p;
    outroValor.vlProposta = dinheiro("99.00");
    ui.yes();
    // The last argument is the forecast as it stood before the change, which an alteration needs
    // to find its row. The new value of 99.00 must not reach the table.
    EXPECT_FALSE(gravarPrevisaoLOA(banco(), plano(), outroValor, ModoPrevisao::Alteracao, contexto(), p));
    EXPECT_EQ(linhas(QStringLiteral("select VL_PROPOSTA from TBLOARECEITA")), QStringList{"10.00"});
    EXPECT_TRUE(ui.messages().isEmpty());
    // Lifts the freeze and also moves the row to 2021, the year of the fixture's exercise, so that
    // the account link inserted next belongs to the same year.
    banco().execute(QStringLiteral("update TBLOARECEITA set VL_LEIATUAL = 0, ANOLOA = '2021'"));
    banco().execute(QStringLiteral("insert into TBRECEITACONTA (CONTA, RECEITA, ANO, UND_GESTORA) "
                                   "values (20, '1112500101', '2021', '201001')"));
    ui.yes();
    // p carries no value while the row holds 10, so the row is found by its key and not by its
    // amount.
    EXPECT_TRUE(excluirPrevisaoLOA(banco(), {QStringLiteral("2021"), 1}, p, contexto()));
    EXPECT_TRUE(linhas(QStringLiteral("select * from TBRECEITACONTA")).isEmpty());
    EXPECT_TRUE(linhas(QStringLiteral("select * from TBLOARECEITA")).isEmpty());
}

TEST_F(Planejamento, RaiseAndMissingFonteWarning)
{
    ScriptedInteraction ui;
    // The fonte '--' marks a revenue with no source, which is what the warning at the end looks
    // for. The odd cent in 100.01 makes the raise round.
    banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, FONTE, UND_GESTORA, ANOLOA, TIPO_LANC, "
                                   "VERSAO_REC, VL_PROPOSTA, VL_LEIATUAL) "
                                   "values ('1112500101', '--', '201001', '2022', 1, 1, 100.01, 0)"));
    // A zero raise and a text that is no number both return false, and between them they leave a
    // single kMsgErroAumento in the list below.
    EXPECT_FALSE(concederAumento(banco(), plano(), QStringLiteral("0,00"), QStringLiteral("1")));
    EXPECT_FALSE(concederAumento(banco(), plano(), QStringLiteral("abc"), QStringLiteral("1")));
    EXPECT_TRUE(concederAumento(banco(), plano(), QStringLiteral("2,5"), QStringLiteral("1")));
    EXPECT_EQ(ui.messages(),
              (QStringList{kMsgErroAumento, QStringLiteral("Valores da receita atualizado com o índice de 2,5%")}));
    // 100.01 raised by 2.5 percent is 102.51025, stored as 102.51.
    EXPECT_EQ(linhas(QStringLiteral("select VL_PROPOSTA from TBLOARECEITA")), QStringList{"102.51"});

    ui.clear();
    // The return value tells whether the warning was shown. The row belongs to 2022, so asking
    // about 2021 finds nothing and stays silent.
    EXPECT_FALSE(avisarReceitaSemFonte(banco(), QStringLiteral("2021")));
    EXPECT_TRUE(avisarReceitaSemFonte(banco(), QStringLiteral("2022")));
    EXPECT_EQ(
        ui.messages(),
        QStringList{QStringLiteral(
            "Existe Receita Orçamentária SEM FONTE. Corrija este problema para poder emitir os Anexos do Orçamento.")});
}

TEST_F(Planejamento, AppropriationLookupsBarElementNineAndIntraSubfunctions)
{
    ScriptedInteraction ui;
    // Zeros are added on the right up to ten digits, from six digits on: 339030001 becomes
    // 3390300010. Five digits are too few and come back unchanged.
    EXPECT_EQ(completarNatureza(QStringLiteral("339030")), QStringLiteral("3390300000"));
    EXPECT_EQ(completarNatureza(QStringLiteral("339030001")), QStringLiteral("3390300010"));
    EXPECT_EQ(completarNatureza(QStringLiteral("33903")), QStringLiteral("33903"));
    EXPECT_TRUE(naturezaOferecida(banco(), QStringLiteral("3390300000")));
    // The fifth and sixth digits hold the element, 09 here. The nature has its full length, so it
    // is turned down for that element and not for its form.
    EXPECT_FALSE(naturezaOferecida(banco(), QStringLiteral("3390090000")));
    EXPECT_FALSE(subfuncaoOferecida(banco(), QStringLiteral("601")));
    EXPECT_FALSE(fonteOferecida(banco(), QStringLiteral("009"), QStringLiteral("1")));
    // One bad field per appropriation, in the order nature, subfunction and fonte. The messages
    // below must name the fields in the same order.
    for (const DotacaoLOA& d :
         {dotacao("3390090000"), dotacao("3390300000", "601"), dotacao("3390300000", "122", "009")})
        EXPECT_FALSE(
            gravarDotacaoLOA(banco(), QStringLiteral("2022"), d, true, std::nullopt, QStringLiteral("1"), kCpf));
    EXPECT_EQ(ui.messages(), (QStringList{kMsgInformacoesInvalidas + "\nCampo: Nat. de Despesa",
                                          kMsgInformacoesInvalidas + "\nCampo: Sub Função",
                                          kMsgInformacoesInvalidas + "\nCampo: Fonte"}));
    EXPECT_EQ(ui.pending(), 0u);
    EXPECT_TRUE(especialidadeEditavel(QStringLiteral("540")));
    EXPECT_FALSE(especialidadeEditavel(QStringLiteral("001")));
}

// Subfunctions 601 to 604 take no appropriation: a rule of the planning
// tables every road storing one reads (the window's save refuses the
// registered 601 by it, above). Both sides of the range pass.
TEST_F(Planejamento, TheTableRefusesAppropriationsOnSubfunctions601To604)
{
    // 600 and 605 are the nearest codes on either side of the range, so moving either limit by one
    // makes a case fail.
    const struct {
        const char* subfuncao;
        bool recusada;
    } casos[] = {{"600", false}, {"601", true}, {"602", true}, {"604", true}, {"605", false}, {"122", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.subfuncao);
        // The rule is run on a row in memory and nothing is inserted. The names given here are the
        // column names under which the rule looks up its values.
        const db::Params linha{{QStringLiteral("ORGAO"), QStringLiteral("02001")},
                               {QStringLiteral("SUBFUNCAO"), QString::fromLatin1(c.subfuncao)}};
        // An empty result means that the row passes. Otherwise it describes the failure: the
        // rule's name, the column, the value found and the text shown to the user.
        const auto falha = regras::conferirRegras(regras::regrasPlanejamento(), QStringLiteral("TBLOADESPESAS"),
                                                  regras::ContextoRegra{banco()}, regras::LinhaRegra(linha));
        ASSERT_EQ(falha.has_value(), c.recusada);
        if (!falha)
            continue;
        EXPECT_EQ(falha->regra, QStringLiteral("dotacao.subfuncao"));
        EXPECT_EQ(falha->coluna, QStringLiteral("SUBFUNCAO"));
        EXPECT_EQ(falha->valor, QString::fromLatin1(c.subfuncao));
        EXPECT_EQ(falha->mensagem, kMsgInformacoesInvalidas + "\nCampo: Sub Função");
    }
}

// A save started with a field still focused: a short nature is completed as
// leaving it completes it, a control number the column cannot hold whole and a
// value of three decimals are refused with their message, nothing stored.
TEST_F(Planejamento, AppropriationSaveChecksEveryFieldItself)
{
    // Each case changes one field of a valid appropriation. The first three expect the hint about
    // the PPA as well, because DESPESA is still empty at this point. fromRaw counts
    // ten-thousandths, so 5000010 is 500.001.
    const struct {
        const char* caso;
        std::function<void(DotacaoLOA&)> muda;
        QString mensagem;
    } casos[] = {
        {"control number longer than its mask", [](DotacaoLOA& d) { d.controle = "1234567"; },
         kMsgInformacoesInvalidas + "\nCampo: Controle\n" + kMsgDotacaoSemAcaoPPA},
        {"control number with a letter", [](DotacaoLOA& d) { d.controle = "12A"; },
         kMsgInformacoesInvalidas + "\nCampo: Controle\n" + kMsgDotacaoSemAcaoPPA},
        {"no control number, the PPA without actions", [](DotacaoLOA& d) { d.controle.clear(); },
         kMsgInformacoesInvalidas + "\nCampo: Controle\n" + kMsgDotacaoSemAcaoPPA},
        {"an action's code the year lacks", [](DotacaoLOA& d) { d.acao = "9999"; },
         kMsgInformacoesInvalidas + "\nCampo: Ação"},
        {"value of three decimals", [](DotacaoLOA& d) { d.vlProposta = Currency::fromRaw(5000010); },
         kMsgValorCasasDecimais},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new script for each case keeps the messages of one from being counted in the next.
        ScriptedInteraction ui;
        // A yes is ready should the save ask, so the false result below cannot be put down to a
        // declined question.
        ui.yes();
        DotacaoLOA d = dotacao();
        c.muda(d);
        EXPECT_FALSE(
            gravarDotacaoLOA(banco(), QStringLiteral("2022"), d, true, std::nullopt, QStringLiteral("1"), kCpf));
        EXPECT_EQ(ui.messages(), QStringList{c.mensagem});
        EXPECT_EQ(linhas(QStringLiteral("select count(*) from TBLOADESPESAS")), QStringList{"0"});
    }
    // With an action in the PPA, a missing control number is named alone.
    banco().execute(
        QStringLiteral("insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, VL_ANO_02, DATALAN) "
                       "values ('000012', '02001', '04', '122', '0002', '2001', 800, '2021-01-01')"));
    {
        ScriptedInteraction ui;
        DotacaoLOA d = dotacao();
        // The same empty control number as in the table above. Now that DESPESA has a row, the
        // message must come without the hint.
        d.controle.clear();
        EXPECT_FALSE(
            gravarDotacaoLOA(banco(), QStringLiteral("2022"), d, true, std::nullopt, QStringLiteral("1"), kCpf));
        EXPECT_EQ(ui.messages(), QStringList{kMsgInformacoesInvalidas + "\nCampo: Controle"});
    }
    ScriptedInteraction ui;
    ui.yes();
    EXPECT_TRUE(gravarDotacaoLOA(banco(), QStringLiteral("2022"), dotacao("339030"), true, std::nullopt,
                                 QStringLiteral("1"), kCpf));
    EXPECT_EQ(linhas(QStringLiteral("select CONTROLE, NDESP from TBLOADESPESAS")), QStringList{"000012|3390300000"});
}

TEST_F(Planejamento, AppropriationSaveComparesWithThePpaActionAndLocksOnceLawValuesExist)
{
    ScriptedInteraction ui;
    // The action sits under ORGAO 03001 while the appropriation uses 02001: the one difference the
    // comparison below has to report. The save goes through in spite of it.
    banco().execute(
        QStringLiteral("insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, VL_ANO_02, DATALAN) "
                       "values ('000012', '03001', '04', '122', '0002', '2001', 800, '2021-01-01')"));
    ui.yes().yes();
    EXPECT_TRUE(
        gravarDotacaoLOA(banco(), QStringLiteral("2022"), dotacao(), true, std::nullopt, QStringLiteral("1"), kCpf));
    EXPECT_FALSE(
        gravarDotacaoLOA(banco(), QStringLiteral("2022"), dotacao(), true, std::nullopt, QStringLiteral("1"), kCpf));
    EXPECT_EQ(ui.messages(), QStringList{kMsgFuncionalJaCadastrada});
    EXPECT_EQ(linhas(QStringLiteral("select CONTROLE, FS, OV, ESPECIALIDADE, VL_PROPOSTA from TBLOADESPESAS")),
              QStringList{"000012|F|O|0|500.00"});

    // Period 2 reads VL_ANO_02, hence 800.00. The LOA total of the same action is 500.00, so the
    // two sides are told apart by their amounts.
    const auto acao = acaoPPA(banco(), QStringLiteral("000012"), 2);
    ASSERT_TRUE(acao);
    EXPECT_EQ(acao->valor, dinheiro("800.00"));
    EXPECT_EQ(totalAcaoLOA(banco(), QStringLiteral("2022"), dotacao()), dinheiro("500.00"));
    EXPECT_EQ(diferencasComPPA(dotacao(), *acao), QStringLiteral("\rOrgão diferente do encotrado no PPA"));

    EXPECT_FALSE(valoresBloqueados(banco(), QStringLiteral("2022")));
    // A single nonzero law value in the year is enough to lock the values of that year and to
    // freeze this appropriation against deletion.
    banco().execute(QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = 1"));
    EXPECT_TRUE(valoresBloqueados(banco(), QStringLiteral("2022")));
    EXPECT_TRUE(dotacaoCongelada(banco(), QStringLiteral("2022"), dotacao()));
    ui.yes();
    EXPECT_FALSE(excluirDotacaoLOA(banco(), QStringLiteral("2022"), dotacao()));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from TBLOADESPESAS")), QStringList{"1"});
    // An alteration now keeps value and source.
    DotacaoLOA mudada = dotacao("3390300000", "122", "002");
    // Three fields change at once: fonte, value and FS. The save succeeds but writes FS alone, so
    // a true result does not mean that every field was stored.
    mudada.vlProposta = dinheiro("1.00");
    mudada.fs = QStringLiteral("S");
    ui.yes();
    EXPECT_TRUE(gravarDotacaoLOA(banco(), QStringLiteral("2022"), mudada, false, dotacao(), QStringLiteral("1"), kCpf));
    EXPECT_EQ(linhas(QStringLiteral("select FONTE, VL_PROPOSTA, FS from TBLOADESPESAS")), QStringList{"001|500.00|S"});
}

TEST_F(Planejamento, AnAppropriationWithoutLawValueStaysWhileAMovementOfItsYearNamesIt)
{
    ScriptedInteraction ui;
    ui.yes();
    // ASSERT ends the test here if the row was not stored, since everything below is about
    // deleting it.
    ASSERT_TRUE(
        gravarDotacaoLOA(banco(), QStringLiteral("2022"), dotacao(), true, std::nullopt, QStringLiteral("1"), kCpf));
    // A reallocation line of the year takes credit from it; one of another
    // year with the same classification names another appropriation.
    const QString linha =
        QStringLiteral("insert into TBREMANEJAMENTO (CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                       "FONTE, ANO, VALOR, DATA, MMAA, OPERADOR, DATACAD) values (:c, 'A', '02001', '04', '122', "
                       "'0002', '2001', '3390300000', '001', :ano, 10, '2021-12-01', '122021', '52998224725', "
                       "current_date)");
    banco().execute(linha, {{"c", 1}, {"ano", QStringLiteral("2022")}});
    banco().execute(linha, {{"c", 2}, {"ano", QStringLiteral("2021")}});
    ui.yes();
    EXPECT_FALSE(excluirDotacaoLOA(banco(), QStringLiteral("2022"), dotacao()));
    // The count is 1 although two lines carry this classification: the one of 2021 is left out,
    // because the year is part of what identifies an appropriation.
    EXPECT_EQ(ui.messages().last(), kMsgDotacaoComReferencia + QStringLiteral("\rRemanejamentos: 1"));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from TBLOADESPESAS where ANOLOA = '2022'")), QStringList{"1"});

    // The 2021 line stays in the table, so the deletion that follows also proves that it does not
    // hold the 2022 appropriation back.
    banco().execute(QStringLiteral("delete from TBREMANEJAMENTO where CODIGO = 1"));
    ui.yes();
    EXPECT_TRUE(excluirDotacaoLOA(banco(), QStringLiteral("2022"), dotacao()));
    EXPECT_EQ(linhas(QStringLiteral("select count(*) from TBLOADESPESAS where ANOLOA = '2022'")), QStringList{"0"});
}

TEST_F(Planejamento, CurrentExerciseFigures)
{
    DotacaoLOA d = dotacao();
    // The year passed is the current exercise, not that of the LOA being entered. With no
    // appropriation in 2021 the forecast is zero, and the percentage must come out as zero instead
    // of dividing by it.
    InformacoesOrcamentarias i = informacoesOrcamentarias(banco(), d, QStringLiteral("2021"));
    EXPECT_EQ(i.previsao, Currency());
    EXPECT_EQ(i.percentualSuplementado, Currency());
    // The qualified name picks the base helper, which stores a row with this amount; the plain
    // dotacao used above returns a DotacaoLOA and stores nothing.
    BancoAnoTeste::dotacao(QStringLiteral("200.00")); // the same classification in 2021
    i = informacoesOrcamentarias(banco(), d, QStringLiteral("2021"));
    EXPECT_EQ(i.previsao, dinheiro("200.00"));
    EXPECT_EQ(i.dotacaoAtualizada, dinheiro("200.00"));
}

TEST_F(Planejamento, RevenueCopyBackWritesTheLoaYearAndGrowsTheLaterOnes)
{
    ScriptedInteraction ui;
    // 700 and 777 are the base and the first year, both before the LOA period, and must survive a
    // copy-back in period 2.
    banco().execute(QStringLiteral(
        "insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, LEIATUAL, IND_ANO_03, IND_ANO_04, VL_ANO_01, VL_ANO_02, "
        "VL_ANO_03, VL_ANO_04) values ('1112500101', 1, 1, 700, 5, 10, 777, 1, 2, 3)"));
    // This deduction has no LOA forecast, so its LOA year and the later years are expected to drop
    // to zero.
    banco().execute(QStringLiteral(
        "insert into RECEITA (CODIGO, TIPO_LANC, VERSAO_REC, LEIATUAL, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04) "
        "values ('9111250111', 3, 1, 1, 1, 1, 1, 1)"));
    for (const char* f : {"001", "002"})
        banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, FONTE, UND_GESTORA, ANOLOA, TIPO_LANC, "
                                       "VERSAO_REC, VL_PROPOSTA, VL_LEIATUAL) "
                                       "values ('1112500101', :f, '201001', '2022', 1, 1, 500, 0)"),
                        {{"f", f}});
    ui.yes();
    EXPECT_TRUE(atualizarReceitasPPA(banco(), plano(2), QStringLiteral("1"), kCpf));
    // The two fontes add up to 1000 for the second year; 5% makes the third 1050 and 10% the
    // fourth 1155.
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO, LEIATUAL, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04 from RECEITA "
                                    "order by CODIGO")),
              (QStringList{"1112500101|700.00|777.00|1000.00|1050.00|1155.00", "9111250111|1.00|1.00|0.00|0.00|0.00"}));
    EXPECT_EQ(ui.messages(), QStringList{kMsgReceitasAtualizadas});

    // Period 1 also writes the base; a revenue the PPA lacks is created.
    banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, FONTE, UND_GESTORA, ANOLOA, TIPO_LANC, "
                                   "VERSAO_REC, VL_PROPOSTA, VL_LEIATUAL) "
                                   "values ('9111250111', '001', '201001', '2022', 4, 1, 30, 0)"));
    ui.yes();
    EXPECT_TRUE(atualizarReceitasPPA(banco(), plano(1), QStringLiteral("1"), kCpf));
    // The base and first year of the first revenue become 1000. Kind 4 is created with 30
    // throughout, having no indices to grow by, while kind 3, still outside the LOA, keeps its
    // base of 1.00.
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO, TIPO_LANC, LEIATUAL, VL_ANO_01, VL_ANO_04 from RECEITA "
                                    "order by CODIGO, TIPO_LANC")),
              (QStringList{"1112500101|1|1000.00|1000.00|1155.00", "9111250111|3|1.00|0.00|0.00",
                           "9111250111|4|30.00|30.00|30.00"}));
}

TEST_F(Planejamento, ExpenseCopyBackGivesEachNewActionItsOwnControlNumber)
{
    ScriptedInteraction ui;
    // Two actions with two fontes each make four rows of 250, so each action must come out as a
    // single PPA row of 500. They share the control number 000000, which cannot tell them apart.
    for (const char* acao : {"2001", "2002"})
        for (const char* fonte : {"001", "002"})
            banco().execute(QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                           "ACAO, NDESP, FONTE, VL_PROPOSTA, "
                                           "VL_LEIATUAL, OV, FS, ANOLOA) values ('000000', '02001', '04', '122', "
                                           "'0002', :acao, '3390300000', :fonte, "
                                           "250, 0, 'O', 'F', '2022')"),
                            {{"acao", acao}, {"fonte", fonte}});
    ui.yes();
    EXPECT_TRUE(atualizarDespesasPPA(banco(), plano(2), kCpf));
    // New numbers are the LOA year followed by a two-digit sequence: 202201, then 202202. With no
    // indices, the third year repeats the second.
    EXPECT_EQ(linhas(QStringLiteral("select CONTROLE, ACAO, VL_ANO_02, VL_ANO_03 from DESPESA order by CONTROLE")),
              (QStringList{"202201|2001|500.00|500.00", "202202|2002|500.00|500.00"}));
    EXPECT_EQ(ui.messages(), QStringList{kMsgDespesasAtualizadas});

    // An action outside the LOA is zeroed in the LOA year only; an existing
    // action grows its later years by its own indices.
    banco().execute(QStringLiteral("insert into DESPESA (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                                   "VL_ANO_01, VL_ANO_02, VL_ANO_03, DATALAN) "
                                   "values ('000007', '03001', '04', '122', '0002', '2001', 9, 9, 9, '2021-01-01')"));
    banco().execute(QStringLiteral("update DESPESA set IND_ANO_03 = 5, IND_ANO_04 = 10 where CONTROLE = '202201'"));
    ui.yes();
    EXPECT_TRUE(atualizarDespesasPPA(banco(), plano(2), kCpf));
    // 000007 loses just its second year, and its unset fourth year stays null, hence the empty end
    // of the line. 202201 grows from 500 by 5% to 525 and by 10% to 577.50. The second run keeps
    // the control numbers given by the first.
    EXPECT_EQ(linhas(QStringLiteral(
                  "select CONTROLE, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04 from DESPESA order by CONTROLE")),
              (QStringList{"000007|9.00|0.00|9.00|", "202201|0.00|500.00|525.00|577.50",
                           "202202|0.00|500.00|500.00|500.00"}));
}

TEST_F(Planejamento, CopyBackRefusesAPeriodOutsideOneToFour)
{
    ScriptedInteraction ui;
    ui.yes().yes();
    // 0 and 5 are the values next to the valid range on each side. The period picks the yearly
    // columns to write, so both copies must stop before touching the PPA.
    EXPECT_FALSE(atualizarReceitasPPA(banco(), plano(0), QStringLiteral("1"), kCpf));
    EXPECT_FALSE(atualizarDespesasPPA(banco(), plano(5), kCpf));
    EXPECT_EQ(ui.messages(), QStringList(2, kMsgPeriodoLOAInvalido));
}

} // namespace tavrin::test
