// Rows the windows refuse to save, brought by a month's set: the import
// refuses each before deleting anything, by the same rules and messages,
// with or without the record of the export.
#include "RegrasImportacaoTeste.h"
#include "core/Mensagens.h"
#include "db/Query.h"
#include "execution/AnulacaoEmpenho.h"
#include "execution/Decreto.h"
#include "execution/Empenho.h"
#include "execution/Liquidacao.h"
#include "execution/RegrasExecucao.h"
#include "execution/RestosAPagar.h"
#include "execution/TabelaRegrasGravacao.h"
#include "kit/CampoRecusado.h"
#include "treasury/RestosAPagarCaixa.h"

#include <QSet>

using namespace Qt::StringLiterals;
using namespace tavrin;

namespace {

// The tests share one temporary folder, made once for the suite. Each opens a database file of its
// own from the same seed, but a month's export is made by the first test that needs it and then
// reused. So a month must be exported before its database is changed, and tests must edit a copy
// of the set, never the export itself.
class RegrasGravacaoImportacao : public test::RegrasImportacaoTeste {};

// In the "MMAAAA" form. A case that names its month skips the search of mesComLinha, so if this
// month had no line to change the case would fail instead of trying another month.
const QString kFevereiro = u"022021"_s;

// Picks the line for the case of a value that differs from its cover: the first decree of TIPO S
// or E is the one rewritten.
bool decretoComOrigem(const QStringList& c)
{
    const QString tipo = test::RegrasImportacaoTeste::campo(c, u"DECRETO"_s, "TIPO");
    return tipo == u"S" || tipo == u"E";
}

// Near values of one field are told apart by their messages: an empty LEI is "not informed", seven
// digits break the field itself, and eight digits pass that check and fail only because the law is
// not registered. NUMERO is split likewise between "0000" and "1".
TEST_F(RegrasGravacaoImportacao, DecreesTheDecreeWindowRefusesAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-decretos.fdb"_s);
    const QString valorDecreto = msgCampoRecusado(regras::kRotuloValorDecreto, kMsgTodosCampos);
    // The fields are filled by position, so the two empty braces stand for escolher and ajustar
    // and are needed to reach competencia. An empty escolher takes the file's first line. The last
    // row gives no month, so December is tried first and then January to November.
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a decree of -10,00", u"DECRETO"_s, "VALOR", u"-10,00"_s, valorDecreto, {}, {}, kFevereiro},
        {"a decree of 0,00", u"DECRETO"_s, "VALOR", u"0,00"_s, valorDecreto, {}, {}, kFevereiro},
        {"a decree whose value is not its cover",
         u"DECRETO"_s,
         "VALOR",
         u"123456,78"_s,
         kMsgOrigemIncorreta,
         decretoComOrigem,
         {},
         kFevereiro},
        {"a decree of law 9999999 (seven digits)",
         u"DECRETO"_s,
         "LEI",
         u"9999999"_s,
         msgCampoRecusado(regras::kRotuloLeiDecreto, kMsgTodosCampos),
         {},
         {},
         kFevereiro},
        {"a decree of no law", u"DECRETO"_s, "LEI", QString(), kMsgLeiNaoInformada, {}, {}, kFevereiro},
        {"a decree of law 99999999, not registered",
         u"DECRETO"_s,
         "LEI",
         u"99999999"_s,
         regras::kMsgLeiDecretoNaoCadastrada,
         {},
         {},
         kFevereiro},
        {"a decree numbered 0000", u"DECRETO"_s, "NUMERO", u"0000"_s, kMsgNumeroDecretoZero, {}, {}, kFevereiro},
        {"a decree numbered 1 (one digit of four)",
         u"DECRETO"_s,
         "NUMERO",
         u"1"_s,
         msgCampoRecusado(regras::kRotuloNumeroDecreto, kMsgTodosCampos),
         {},
         {},
         kFevereiro},
        {"a decree of TIPO Q", u"DECRETO"_s, "TIPO", u"Q"_s, regras::kMsgTipoDecretoInvalido, {}, {}, kFevereiro},
        {"a reallocation of -10,00", u"REMANEJAMENTO"_s, "VALOR", u"-10,00"_s,
         msgCampoRecusado(regras::kRotuloValorRemanejamento, kMsgTodosCampos)},
    };
    // One database serves all the rows because a refused import must leave it as it was; each
    // import is compared with the same summary taken before the first. A failed ASSERT inside the
    // helper leaves the helper and skips the remaining rows, while a failed EXPECT lets them run.
    conferirCasos(b, casos);
}

// The index comes from the file's table description, not from a fixed position, so these helpers
// follow a change in the order of the columns.
QString campoEmpenho(const QStringList& c, const char* nome)
{
    return test::RegrasImportacaoTeste::campo(c, u"EMPENHO"_s, nome);
}

// A commitment of element `elemento` (characters 5-6 of its nature).
std::function<bool(const QStringList&)> doElemento(const QString& elemento)
{
    // mid counts from 0, so mid(4, 2) takes the fifth and sixth characters: "33903000" gives "30".
    // A nature too short gives a shorter text and matches no two-digit element. The element is
    // captured by value because the predicate outlives the call that made it.
    return [elemento](const QStringList& c) { return campoEmpenho(c, "NDESP").mid(4, 2) == elemento; };
}

TEST_F(RegrasGravacaoImportacao, CommitmentsTheCommitmentWindowRefusesAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-empenhos.fdb"_s);
    const QString empenho = u"EMPENHO"_s;
    // The label is part of the expected message and must be the window's own text, including the
    // asterisk where there is one: the log line is compared whole.
    const auto obrigatorio = [](const QString& legenda) {
        return msgCampoRecusado(legenda, kMsgCamposObrigatoriosEmpenho);
    };
    // Makes a predicate for lines of any of the given sources. The inner lambda copies the list,
    // since the one passed in is a temporary that is gone by the time the case runs.
    const auto fonte = [](const QStringList& fontes) {
        return [fontes](const QStringList& c) { return fontes.contains(campoEmpenho(c, "FONTE")); };
    };
    // The second commitment of element 30 of the year's first month with
    // two: the walk has judged the first one's valid sub-element before it.
    QString mesDo30, segundoDo30;
    // The loop ends as soon as a second commitment is found, before mesDo30 is written again, so
    // the month and the commitment number stay a pair. Each month tried is exported on the way,
    // and the export is kept for the cases below.
    for (int m = 1; m <= 12 && segundoDo30.isEmpty(); ++m) {
        // The month is padded to two digits and joined to the year taken from kDezembro: 3 gives
        // "03" + "2021", or "032021".
        mesDo30 = u"%1"_s.arg(m, 2, 10, QChar(u'0')) + kDezembro.mid(2);
        QStringList doElemento30;
        for (const QStringList& c : linhasArquivo(conjuntoExportado(b, mesDo30), empenho, mesDo30))
            if (doElemento(u"30"_s)(c))
                doElemento30 << campoEmpenho(c, "NEMP");
        // Index 1 is the second in file order, so a line of the same element with its exported
        // sub-element comes before the one the case rewrites.
        if (doElemento30.size() >= 2)
            segundoDo30 = doElemento30[1];
    }
    // Without such a pair the case would have no line to stand on, so the test stops here and not
    // later with a less clear failure.
    ASSERT_FALSE(segundoDo30.isEmpty()) << "nenhum mês com dois empenhos do elemento 30";
    // Only one field is written per row, so the predicate must find a line where the rest already
    // meets the rule's condition. Both procurement rows start from a line with a number: one
    // clears the kind, the other the number. TPCREDOR 9 avoids element 39, which has a rule of its
    // own on the kind of creditor. A history of 99 characters is refused with the same message as
    // none.
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a commitment of 0,00", empenho, "VALOR", u"0,00"_s, regra_empenho::kValorZero},
        {"a commitment of sub-element 987 (not one of element 30's)", empenho, "SUBELEMENTO", u"987"_s,
         regra_empenho::kSubelemento, doElemento(u"30"_s)},
        {"a commitment of sub-element 987 after one of its element with a valid one",
         empenho,
         "SUBELEMENTO",
         u"987"_s,
         regra_empenho::kSubelemento,
         [segundoDo30](const QStringList& c) { return campoEmpenho(c, "NEMP") == segundoDo30; },
         {},
         mesDo30},
        {"a commitment of no history", empenho, "HISTORICO", QString(), regra_empenho::kHistorico},
        {"a commitment of a history of 99 characters", empenho, "HISTORICO", QString(99, u'H'),
         regra_empenho::kHistorico},
        {"a commitment of TPEMPENHO 7", empenho, "TPEMPENHO", u"7"_s, regras::kMsgTipoEmpenhoInvalido},
        {"a commitment of TPCREDOR 9", empenho, "TPCREDOR", u"9"_s, regras::kMsgTipoCredorInvalido,
         [](const QStringList& c) { return !doElemento(u"39"_s)(c); }},
        {"element 39 to a person", empenho, "TPCREDOR", u"1"_s, regra_empenho::kElemento39,
         [](const QStringList& c) { return doElemento(u"39"_s)(c) && campoEmpenho(c, "TPMETA") != u"8"; }},
        {"element 13 without its competência of reference", empenho, "MMAAFOLHA", QString(),
         regra_empenho::kCompetenciaReferencia, doElemento(u"13"_s)},
        {"a payroll nature with a competência of reference of four digits", empenho, "MMAAFOLHA", u"0121"_s,
         regra_empenho::kCompetenciaReferencia, doElemento(u"11"_s)},
        {"no source detail", empenho, "DETALHE_FT", QString(), regra_empenho::kDetalheFonte},
        {"detail 0000 of a pension source", empenho, "DETALHE_FT", u"0000"_s, regras::kMsgDetalheNaoPermitidoRpps,
         fonte({u"410"_s, u"420"_s})},
        {"a pension detail of source 001", empenho, "DETALHE_FT", u"1111"_s, regras::kMsgDetalheSoRpps,
         fonte({u"001"_s})},
        {"the COVID-19 detail of source 001", empenho, "DETALHE_FT", u"2100"_s, regras::kMsgDetalheSoCovid,
         fonte({u"001"_s})},
        {"element 71 without its consolidated debt", empenho, "DIVIDACONSOLIDADA", QString(),
         regra_empenho::kDividaConsolidada, doElemento(u"71"_s)},
        {"a works nature not marked as works", empenho, "OBRA", u"N"_s, regra_empenho::kObra, doElemento(u"51"_s)},
        {"element 52 not marked as an asset", empenho, "BENS", u"N"_s, regra_empenho::kBens, doElemento(u"52"_s)},
        {"a procurement number without its kind", empenho, "TPLICI", QString(), regra_empenho::kTipoLicitacao,
         [](const QStringList& c) { return !campoEmpenho(c, "NUMEROLICI").isEmpty(); }},
        {"a procurement kind without its number", empenho, "NUMEROLICI", QString(), regra_empenho::kNumeroLicitacao,
         [](const QStringList& c) { return !campoEmpenho(c, "NUMEROLICI").isEmpty(); }},
        {"no creditor", empenho, "FORNECEDOR", QString(), obrigatorio(u"Fornecedor"_s)},
        {"no kind of goal", empenho, "TPMETA", QString(), obrigatorio(u"Tipo de Meta*"_s)},
        {"no kind of service", empenho, "TPSERVICO", QString(), obrigatorio(u"Tipo de Serviço*"_s)},
        {"a kind of service not registered", empenho, "TPSERVICO", u"9999"_s, kMsgTipoServicoNaoCadastrado},
    };
    // The line looked for carries the column and the value as written, so a cleared field is
    // expected as campo HISTORICO = "" followed by the message. A refusal under another column, or
    // by another rule alone, does not satisfy the case.
    conferirCasos(b, casos);
}

// What the windows store, the rules let in: a December liquidation of a
// November invoice (the window only warns of an invoice before the month).
TEST_F(RegrasGravacaoImportacao, AnInvoiceOfTheMonthBeforeIsStored)
{
    db::Database b;
    abrirAno(b, u"ano-nota-novembro.fdb"_s);
    const QString origem = conjuntoExportado(b, kDezembro);
    const QString pasta = pasta_->filePath(u"nota-novembro"_s);
    // The copy leaves the export untouched for other tests. It also leaves out the record of the
    // export, which would no longer describe the set once a line is rewritten.
    copiarConjunto(origem, pasta, kDezembro);
    auto linhas = linhasArquivo(pasta, u"LIQUIDACAO"_s, kDezembro);
    ASSERT_FALSE(linhas.empty()) << "dezembro sem liquidação";
    // The last day before the month imported, the nearest date that falls outside it.
    linhas.front()[indiceCampo(u"LIQUIDACAO"_s, "DATANF")] = u"30/11/2021"_s;
    // The keys are taken from the very line rewritten, so that the query after the import reads
    // that row and not another liquidation.
    const QString empenho = campo(linhas.front(), u"LIQUIDACAO"_s, "EMPENHO");
    const QString parcela = campo(linhas.front(), u"LIQUIDACAO"_s, "PARCELA");
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(u"LIQUIDACAO"_s, kDezembro)), linhas);
    const Resultado r = importar(b, kDezembro, pasta);
    // This is the outcome of an import that went through without a record to check it against;
    // with the record left out of the copy, a full success is not reported any other way here.
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::ConcluidaSemConferencia)
        << r.log.join(u'\n').toStdString();
    // Reading the date back from the table shows that the line was stored with its new date, not
    // merely let through or dropped.
    EXPECT_EQ(b.value(u"select DATANF from TBLIQUIDACAO where EMPENHO = :e and PARCELA = :p"_s,
                      {{u"e"_s, empenho.toLongLong()}, {u"p"_s, parcela.toLongLong()}})
                  .asDate(),
              QDate(2021, 11, 30));
}

// Tests and logs name a rule by its name: two rules of one name, written
// by two areas, would be taken for one.
TEST(TabelaRegrasGravacao, EachRuleHasANameOfItsOwn)
{
    // A name goes in only after it has been looked up, so the second rule of a name fails and the
    // first does not. The checks are EXPECTs, so one run names every rule at fault.
    QSet<QString> nomes;
    for (const regras::RegraGravacao& r : regras::tabelaRegrasGravacao()) {
        EXPECT_FALSE(r.tabela.isEmpty()) << r.nome.toStdString();
        // A rule with no function set in conferir could not judge a row.
        EXPECT_TRUE(r.conferir) << r.nome.toStdString();
        EXPECT_FALSE(nomes.contains(r.nome)) << r.nome.toStdString();
        nomes.insert(r.nome);
    }
}

// A suite of its own, with a new folder and its own exports. Most of its tests expect an outcome
// or a log line that conferirCasos does not handle, so they edit the set and compare the log
// themselves.
class ConjuntoImportacao : public test::RegrasImportacaoTeste {};

// A liquidation reversal made 900.000,00: the refusal names the reversal's
// own line, its column and value in the reversal window's words, and says
// the reversals pass the liquidations (not that the payments pass what is
// left liquidated). Every table as it was.
TEST_F(ConjuntoImportacao, AReversalAboveItsLiquidationIsNamedByItsLine)
{
    db::Database b;
    abrirAno(b, u"ano-estorno.fdb"_s);
    const auto antes = test::resumoTabelasBanco(b);
    // Not a case to run: it only carries the file and column for mesComLinha. With no escolher,
    // any line of the file makes a month fit.
    const test::CasoRegraImportacao estorno{"", u"ESTORNOLIQUIDACAO"_s, "VALOR"};
    const QString comp = mesComLinha(b, estorno);
    ASSERT_FALSE(comp.isEmpty()) << "nenhum estorno de liquidação no ano";
    const QString pasta = pasta_->filePath(u"estorno"_s);
    copiarConjunto(conjuntoExportado(b, comp), pasta, comp);
    auto linhas = linhasArquivo(pasta, estorno.arquivo, comp);
    // Kept before the field is overwritten, because the expected balance below must take the old
    // value out of the sum.
    const QString antigo = campo(linhas.front(), estorno.arquivo, "VALOR");
    const qint64 nemp = campo(linhas.front(), estorno.arquivo, "EMPENHO").toLongLong();
    linhas.front()[indiceCampo(estorno.arquivo, "VALOR")] = u"900000,00"_s;
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(estorno.arquivo, comp)), linhas);
    // Adds up the commitment's rows over all the months in the table, not just the one imported;
    // coalesce makes it 0 when there are none. The table name is placed in the text, while the
    // number is bound as a parameter.
    const auto soma = [&](const char* tabela) {
        return b
            .value(u"select coalesce(sum(VALOR), 0) from %1 where EMPENHO = :n"_s.arg(QLatin1StringView(tabela)),
                   {{u"n"_s, nemp}})
            .asCurrency();
    };
    // The balance as it would stand after the import: the old reversal leaves the sum and the new
    // one enters. With 1.000,00 liquidated and reversals of 200,00, all from this line, it is
    // 1.000,00 - (200,00 - 200,00 + 900.000,00) = -899.000,00.
    const Currency liquidado = soma("TBLIQUIDACAO") - (soma("TBESTORNOLIQ") - intercambio::lerValorIntercambio(antigo) +
                                                       Currency::fromUnits(900000));
    const Resultado r = importar(b, comp, pasta);
    // Not ArquivosRecusados, as for a row that breaks a rule by itself: here the row is refused
    // for the balance it leaves in the commitment.
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::SaldosRecusados) << r.log.join(u'\n').toStdString();
    const QString esperada = u"Arquivo %1, linha 1: campo VALOR = \"900000,00\": O valor do Estorno está maior que "
                             u"o valor do Saldo da Parcela Liquidada. (o empenho %2 fica com %3 liquidado "
                             u"(descontados os estornos): os estornos de liquidação passam das liquidações)"_s
                                 .arg(nomeArquivo(estorno.arquivo, comp))
                                 .arg(nemp)
                                 .arg(liquidado.format());
    // contains on a string list matches a whole entry, so the log line must agree to the last
    // character.
    EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
}

// An annulment made 900.000,00: the refusal names its line, its column and
// value in the annulment window's words (above what is left to pay), and
// the balance it leaves wrong. Every table as it was.
TEST_F(ConjuntoImportacao, AnAnnulmentAboveItsBalanceIsRefusedInTheWindowsWords)
{
    db::Database b;
    abrirAno(b, u"ano-anulacao.fdb"_s);
    const auto antes = test::resumoTabelasBanco(b);
    const test::CasoRegraImportacao anulacao{"", u"ESTORNOEMP"_s, "VALOR"};
    const QString comp = mesComLinha(b, anulacao);
    ASSERT_FALSE(comp.isEmpty()) << "nenhuma anulação de empenho no ano";
    const QString pasta = pasta_->filePath(u"anulacao"_s);
    copiarConjunto(conjuntoExportado(b, comp), pasta, comp);
    auto linhas = linhasArquivo(pasta, anulacao.arquivo, comp);
    const QString antigo = campo(linhas.front(), anulacao.arquivo, "VALOR");
    const qint64 nemp = campo(linhas.front(), anulacao.arquivo, "EMPENHO").toLongLong();
    linhas.front()[indiceCampo(anulacao.arquivo, "VALOR")] = u"900000,00"_s;
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(anulacao.arquivo, comp)), linhas);
    // The column is a parameter because the commitment's number is NEMP in its own table and
    // EMPENHO in the tables that refer to it.
    const auto soma = [&](const char* tabela, const char* coluna) {
        return b
            .value(u"select coalesce(sum(VALOR), 0) from %1 where %2 = :n"_s.arg(QLatin1StringView(tabela),
                                                                                 QLatin1StringView(coluna)),
                   {{u"n"_s, nemp}})
            .asCurrency();
    };
    // Only the annulment file is changed, so the liquidated balance is the one already in the
    // database.
    const Currency liquidado = soma("TBLIQUIDACAO", "EMPENHO") - soma("TBESTORNOLIQ", "EMPENHO");
    // What stays committed once the new annulment replaces the old. With 5.000,00 committed and a
    // single annulment of 300,00, it is 5.000,00 - (300,00 - 300,00 + 900.000,00) = -895.000,00,
    // which is below whatever is liquidated.
    const Currency restante =
        soma("TBEMPENHO", "NEMP") -
        (soma("TBESTORNOEMP", "EMPENHO") - intercambio::lerValorIntercambio(antigo) + Currency::fromUnits(900000));
    const Resultado r = importar(b, comp, pasta);
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::SaldosRecusados) << r.log.join(u'\n').toStdString();
    const QString esperada = u"Arquivo %1, linha 1: campo VALOR = \"900000,00\": %2 (o empenho %3 fica com %4 "
                             u"liquidado (descontados os estornos), mais que os %5 empenhados menos anulados)"_s
                                 .arg(nomeArquivo(anulacao.arquivo, comp), kMsgAnulacaoSaldoPagar)
                                 .arg(nemp)
                                 .arg(liquidado.format(), restante.format());
    EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
}

// A record of the export listing a file the folder lacks: refused naming it,
// every table as it was.
TEST_F(ConjuntoImportacao, ARecordListingAFileTheFolderLacksIsRefused)
{
    db::Database b;
    abrirAno(b, u"ano-registro.fdb"_s);
    const auto antes = test::resumoTabelasBanco(b);
    const QString pasta = pasta_->filePath(u"registro"_s);
    copiarConjunto(conjuntoExportado(b, kDezembro), pasta, kDezembro);
    const QString sumido = nomeArquivo(u"OBRASNOVAS"_s, kDezembro);
    // The file must be there while the record is written, so that the record lists it, and be
    // removed only afterwards. Removed earlier, it would be missing from both and there would be
    // nothing to refuse.
    test::gravarArquivoIntercambioTeste(QDir(pasta).filePath(sumido), "1|\r\n");
    test::gravarConferenciaTeste(pasta, kUnidade, kDezembro);
    ASSERT_TRUE(QFile::remove(QDir(pasta).filePath(sumido)));
    const Resultado r = importar(b, kDezembro, pasta);
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::ArquivosRecusados) << r.log.join(u'\n').toStdString();
    // The line names the record as the file at fault and the absent one second, with no line or
    // column, since no row is involved.
    const QString esperada = u"Arquivo %1: o registro da exportação traz o arquivo %2, que não está na pasta"_s.arg(
        nomeArquivo(intercambio::kArquivoConferencia, kDezembro), sumido);
    EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
}

// January brings a revenue account whose code the year lacks: the import
// registers the code and says so under the account's line. The restos a
// pagar of January keep what their file does not carry (CO).
TEST_F(ConjuntoImportacao, ARevenueCodeTheJanuaryImportRegistersIsLogged)
{
    db::Database b;
    abrirAno(b, u"ano-receita.fdb"_s);
    const QString janeiro = u"012021"_s;
    // Exported while the year is still whole, before the later months are deleted below.
    const QString origem = conjuntoExportado(b, janeiro);
    // January alone in the year, as the import of January finds it.
    b.atomically([&](db::Transaction& t) {
        // From December back to February, in one transaction, so the year is never left with only
        // some of the months gone.
        for (int mes = 12; mes >= 2; --mes)
            intercambio::excluirDadosCompetencia(b, t, u"%1"_s.arg(mes, 2, 10, QChar(u'0')) + u"2021"_s);
    });
    const QString pasta = pasta_->filePath(u"receita"_s);
    copiarConjunto(origem, pasta, janeiro);
    // A revenue account of the unit's given a code no year registers.
    const QString codigo = u"1999999901"_s;
    // Shows that the code is absent beforehand; otherwise the count of 1 at the end would prove
    // nothing about the import.
    ASSERT_EQ(b.value(u"select count(*) from TBRECEITA where CODIGO = :c"_s, {{u"c"_s, codigo}}).asInteger(), 0);
    // One no receipt of January collects: a receipt's account is the one
    // of its code.
    QSet<QString> arrecadam;
    // Keys go through toInt so that leading zeros do not matter: "0012" becomes "12", the same
    // form CODIGO is given below. A key of zero becomes an empty string, which equals no account.
    for (const QStringList& l : linhasArquivo(pasta, u"CAIXA"_s, janeiro))
        arrecadam.insert(campo(l, u"CAIXA"_s, "CHAVE").toInt() == 0
                             ? QString()
                             : QString::number(campo(l, u"CAIXA"_s, "CHAVE").toInt()));
    auto linhas = linhasArquivo(pasta, u"PCONTAS"_s, janeiro);
    // Serves both as the line number, counted from 1, and as the sign that a line was found: 0
    // keeps the search going.
    int numero = 0;
    QString conta;
    for (std::size_t i = 0; i < linhas.size() && numero == 0; ++i)
        if (campo(linhas[i], u"PCONTAS"_s, "TIPOCONTA") == u"2" &&
            campo(linhas[i], u"PCONTAS"_s, "NREC").size() == 10 &&
            !arrecadam.contains(QString::number(campo(linhas[i], u"PCONTAS"_s, "CODIGO").toInt()))) {
            // The new code has ten characters like the one it replaces, so the length of the field
            // is unchanged.
            linhas[i][indiceCampo(u"PCONTAS"_s, "NREC")] = codigo;
            conta = campo(linhas[i], u"PCONTAS"_s, "CODIGO");
            numero = static_cast<int>(i) + 1;
        }
    ASSERT_GT(numero, 0) << "janeiro sem conta de receita";
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(u"PCONTAS"_s, janeiro)), linhas);
    // One text per row, such as "12|2020|<nulo>", in a fixed order so that the two readings
    // compare position by position. Null is written out so that it is not taken for an empty CO.
    const auto restos = [&b] {
        db::Query q(b);
        q.setSql(u"select NEMP, ANO, CO from TBRESTOSAPG where MMAA = '012021' order by NEMP, ANO"_s);
        q.open();
        QStringList r;
        for (const auto& l : q.rows())
            r << l[0].asString() + u'|' + l[1].asString() + u'|' + (l[2].isNull() ? u"<nulo>"_s : l[2].asString());
        return r;
    };
    const QStringList restosAntes = restos();
    // Two empty lists would be equal too, so the comparison at the end needs at least one row.
    ASSERT_FALSE(restosAntes.isEmpty()) << "janeiro sem restos a pagar";
    const Resultado r = importar(b, janeiro, pasta);
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::ConcluidaSemConferencia)
        << r.log.join(u'\n').toStdString();
    const QString esperada =
        u"Arquivo %1, linha %2: o código de receita %3, que a conta %4 arrecada, não existia no exercício: foi "
        u"cadastrado, com a previsão da unidade gestora na fonte 001"_s.arg(nomeArquivo(u"PCONTAS"_s, janeiro))
            .arg(numero)
            .arg(codigo, conta);
    EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
    // Exactly one: the code was registered, and not twice.
    EXPECT_EQ(b.value(u"select count(*) from TBRECEITA where CODIGO = :c"_s, {{u"c"_s, codigo}}).asInteger(), 1);
    EXPECT_EQ(restos(), restosAntes);
}

} // namespace
