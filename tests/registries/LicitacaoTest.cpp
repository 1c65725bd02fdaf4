// The procurement registry's save and the participants, contracts and
// amendments kept under a procurement.
#include "BancoLicitacoes.h"

#include "db/Query.h"
#include "kit/CampoRecusado.h"
#include "registries/ParticipantesLicitacao.h"
#include "registries/RegrasCadastros.h"

#include <functional>

using namespace tavrin;
using test::BancoLicitacoes;

namespace {

// Calls the registry's save, include, alter and delete functions directly, with no window, and
// compares both the messages shown and the rows left behind. A typical test saves a procurement,
// takes it back through licitacaoSelecionada(), and hangs participants, contracts and amendments
// from it. Confirmations are queued in ui_ before the call that needs them, and ui_.clear()
// separates the messages of one step from those of the next. Refusals are mostly checked twice, by
// their words and by a count showing that nothing was written.
const QString kPessoa = QStringLiteral("00052998224725");
// Both documents are fourteen characters long: this one fills them all, while kPessoa is an
// eleven-digit number with three zeros in front.
const QString kEmpresa = QStringLiteral("11222333000181");

} // namespace

TEST_F(BancoLicitacoes, ProcurementSaveFollowsTheModalityAndStateRules)
{
    // Modality "06" depends on state and date together. Paraíba refuses it for 2018-03-01 and
    // takes it for 2017-12-31, while Rio Grande do Norte takes it even for 2019-01-01.
    const struct {
        const char* estado;
        const char* numero;
        const char* tipo;
        QDate homologacao;
        // The full list of messages expected, in order; an empty list means that the save must
        // succeed.
        QStringList mensagens;
    } casos[] = {
        // Each refusal names the field at fault: the modality, the number of
        // fewer than nine digits.
        {"ESTADO DA PARAÍBA",
         "000012021",
         "06",
         {2018, 3, 1},
         {kMsgDispensaPorValorPB, kMsgInformacoesInvalidas + QStringLiteral("\nCampo: Modalidade")}},
        {"ESTADO DA PARAÍBA", "000022021", "06", {2017, 12, 31}, {}},
        {"ESTADO DO RIO GRANDE DO NORTE", "000032021", "06", {2019, 1, 1}, {}},
        {"ESTADO DA PARAÍBA",
         "00004202",
         "01",
         {2021, 1, 1},
         {kMsgInformacoesInvalidas + QStringLiteral("\nCampo: Número")}},
    };
    for (const auto& c : casos) {
        // Cleared on each turn so that one case's messages are not counted in the next.
        ui_.clear();
        ctx().TituloEstado = QString::fromUtf8(c.estado);
        ui_.yes();
        const bool gravou = gravarLicitacao(banco(), licitacao(c.numero, c.tipo, c.homologacao), ModoCadastro::Incluir);
        EXPECT_EQ(ui_.messages(), c.mensagens) << c.numero;
        EXPECT_EQ(gravou, c.mensagens.isEmpty()) << c.numero;
        // Ties the table to the returned value: one row when the save reports success, none when
        // it reports a refusal.
        EXPECT_EQ(contar("select count(*) from TBLICITACAO where NUMERO = :n", {{"n", c.numero}}), gravou ? 1 : 0);
    }
    // Each required field left out: the refusal names it and the window's
    // cursor goes to it, and nothing is written.
    ctx().TituloEstado = QStringLiteral("ESTADO DA PARAÍBA");
    // Each entry spoils one field of a procurement that is otherwise acceptable. A description of
    // two letters and a quantity of -3 are refused with the same words as a field left empty.
    const struct {
        const char* campo;
        std::function<void(DadosLicitacao&)> omitir;
    } faltas[] = {
        {"Unidade Gestora", [](DadosLicitacao& d) { d.UND_GESTORA.clear(); }},
        {"Descrição do Objeto Licitado", [](DadosLicitacao& d) { d.DESCRICAO = QStringLiteral("AB"); }},
        {"Data de Homologação", [](DadosLicitacao& d) { d.DTHOMOLOG = QDate(); }},
        {"Quantidade de Propostas", [](DadosLicitacao& d) { d.QTPROPOSTAS.reset(); }},
        {"Quantidade de Propostas", [](DadosLicitacao& d) { d.QTPROPOSTAS = -3; }},
        {"Valor Licitado", [](DadosLicitacao& d) { d.VALOR.reset(); }},
    };
    for (const auto& f : faltas) {
        ui_.clear();
        // Built anew for each case so that the omissions do not add up.
        DadosLicitacao d = licitacao("000052021", "01", {2021, 1, 5});
        f.omitir(d);
        QString campo;
        EXPECT_FALSE(gravarLicitacao(banco(), d, ModoCadastro::Incluir, &campo)) << f.campo;
        EXPECT_EQ(ui_.messages(),
                  QStringList{kMsgInformacoesInvalidas + QStringLiteral("\nCampo: ") + QString::fromUtf8(f.campo)})
            << f.campo;
        // The field handed back carries the label's asterisk, which the message leaves out: "Valor
        // Licitado*" here, "Valor Licitado" there.
        EXPECT_EQ(campo, QString::fromUtf8(f.campo) + QLatin1Char('*')) << f.campo;
    }
    // All the cases above use this one number, so a single count covers them.
    EXPECT_EQ(contar("select count(*) from TBLICITACAO where NUMERO = '000052021'"), 0);
    // This procurement was homologated on 2017-12-31 yet is stored under "012021", so the month
    // does not come from the homologation date.
    EXPECT_EQ(banco().value("select MMAA from TBLICITACAO where NUMERO = '000022021'").asString(), "012021");
    // The selection is the last procurement saved with success; the refused saves after it did not
    // move it.
    EXPECT_EQ(licitacaoSelecionada().numero, "000032021");
    EXPECT_TRUE(importacaoTCEDisponivel());
    // The title is compared exactly: one trailing space is enough for the import to be no longer
    // available.
    ctx().TituloEstado = QStringLiteral("ESTADO DA PARAÍBA ");
    EXPECT_FALSE(importacaoTCEDisponivel());
}

TEST_F(BancoLicitacoes, ProcurementIsUniquePerModalityAndUnitAndAlterKeepsItsCompetencia)
{
    // One answer for each of the three saves, the refused duplicate included.
    ui_.yes().yes().yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000012021", "01", {2021, 1, 5}), ModoCadastro::Incluir));
    // The same number under another modality is a different procurement, so this one is accepted
    // and only the exact repeat below is refused.
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000012021", "03", {2021, 1, 5}), ModoCadastro::Incluir));
    EXPECT_FALSE(gravarLicitacao(banco(), licitacao("000012021", "01", {2021, 1, 5}), ModoCadastro::Incluir));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgLicitacaoJaCadastrada});

    // The session moves on to March before the alteration, so finding "012021" afterwards shows
    // that altering does not stamp the month again.
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ui_.clear();
    ui_.yes();
    auto d = licitacao("000012021", "01", {2021, 1, 5}, "2500.00");
    ASSERT_TRUE(gravarLicitacao(banco(), d, ModoCadastro::Alterar));
    // Number, modality and managing unit together pick out one procurement; the number alone would
    // now match two.
    const auto lida = lerLicitacao(banco(), "000012021", "01", "201001");
    ASSERT_TRUE(lida);
    EXPECT_EQ(*lida->VALOR, test::dinheiro("2500.00"));
    EXPECT_EQ(banco().value("select MMAA from TBLICITACAO where NUMERO = '000012021' and TIPOLICI = '01'").asString(),
              "012021");

    // A procurement with participants cannot go.
    ContratoLicitacao c{"000000000001", {2021, 6, 30}, test::dinheiro("100.00"), {}};
    // The altered procurement was the last one saved, so it is the selected one, and the
    // participant goes under the same record the deletion below names.
    ASSERT_TRUE(incluirParticipante(banco(), licitacaoSelecionada(), kEmpresa, c));
    ui_.clear();
    ui_.yes();
    EXPECT_FALSE(excluirLicitacao(banco(), "000012021", "01", "201001"));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgLicitacaoReferenciada});
}

// A participant whose contracts pass the valor licitado is refused by the
// save itself (the value dialog cuts a typed value, a row saved past it is
// the table's rule): the window's words, nothing written. At the valor
// licitado it is saved.
TEST_F(BancoLicitacoes, AParticipantAboveTheProcuredValueIsRefusedBySave)
{
    ui_.yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000012021", "01", {2021, 1, 5}, "1000.00"), ModoCadastro::Incluir));
    const LicitacaoSelecionada lic = licitacaoSelecionada();
    ui_.clear();
    // One cent above the procured 1000.00.
    EXPECT_FALSE(
        incluirParticipante(banco(), lic, kEmpresa, {"000000000001", {2021, 6, 30}, test::dinheiro("1000.01"), {}}));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgSomaSuperaLicitado});
    // Counts cannot be negative, so a sum of zero proves both tables empty.
    EXPECT_EQ(contar("select count(*) from TBLICIFORNEC") + contar("select count(*) from TBCONTRATO"), 0);
    // Exactly the procured value is accepted: the ceiling itself is allowed.
    EXPECT_TRUE(
        incluirParticipante(banco(), lic, kEmpresa, {"000000000001", {2021, 6, 30}, test::dinheiro("1000.00"), {}}));
    // A second contract would take the participant past it.
    ui_.clear();
    // The limit applies to the sum of the participant's contracts: 1000.00 already saved plus 0.01
    // passes it, however small the new contract.
    EXPECT_FALSE(
        incluirParticipante(banco(), lic, kEmpresa, {"000000000002", {2021, 7, 30}, test::dinheiro("0.01"), {}}));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgSomaSuperaLicitado});
    EXPECT_EQ(contar("select count(*) from TBCONTRATO"), 1);
}

TEST_F(BancoLicitacoes, ContractValueIsCutToWhatIsLeftOfTheProcuredValue)
{
    ui_.yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000012021", "01", {2021, 1, 5}, "1000.00"), ModoCadastro::Incluir));
    const LicitacaoSelecionada lic = licitacaoSelecionada();

    // No participant yet: the ceiling is the whole procured value.
    ContratoLicitacao primeiro{"000000000001", {2021, 6, 30}, test::dinheiro("1200.00"), {}};
    ui_.clear();
    // The contract is changed by the call although the answer is false: 1200.00 comes back as
    // 1000.00. The empty third argument means there is no earlier value to give back, as this is a
    // new contract.
    EXPECT_FALSE(confirmarValorContrato(banco(), lic, {}, primeiro));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgSomaSuperaLicitado});
    EXPECT_EQ(primeiro.VALOR, test::dinheiro("1000.00"));
    primeiro.VALOR = test::dinheiro("600.00");
    ASSERT_TRUE(confirmarValorContrato(banco(), lic, {}, primeiro));
    // Taking 600.00 here leaves 400.00 of the 1000.00 for the next contract.
    ASSERT_TRUE(incluirParticipante(banco(), lic, kEmpresa, primeiro));

    ContratoLicitacao segundo{"000000000002", {2021, 7, 31}, test::dinheiro("500.00"), {}};
    ui_.clear();
    EXPECT_FALSE(confirmarValorContrato(banco(), lic, {}, segundo));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgSomaSuperaLicitado});
    // 500.00 was asked for and 1000.00 less 600.00 was free, so the amount is cut to 400.00.
    EXPECT_EQ(segundo.VALOR, test::dinheiro("400.00"));
    EXPECT_TRUE(confirmarValorContrato(banco(), lic, {}, segundo)); // the cut value stands once confirmed

    // Altering a contract counts its own value as free again.
    ContratoLicitacao alterado = primeiro;
    alterado.VALOR = test::dinheiro("1000.00");
    // The stored contract of 600.00 is given back before comparing: 400.00 free plus 600.00 makes
    // 1000.00, just enough for the new value. The second contract was confirmed but not included,
    // so it takes up nothing.
    EXPECT_TRUE(confirmarValorContrato(banco(), lic, primeiro.VALOR, alterado));

    // The first number has eleven digits; the second has its twelve but comes without a date. The
    // value of 1.00 is well under the ceiling, so it cannot be the cause of either refusal.
    const struct {
        const char* numero;
        bool temData;
        const char* mensagem;
    } invalidos[] = {
        {"00000000003", true, "O Número do contrato deve conter 12 dígitos!"},
        {"000000000003", false, "Informe a data de de vigência do contrato!"},
    };
    for (const auto& c : invalidos) {
        ContratoLicitacao x{c.numero, c.temData ? QDate(2021, 5, 1) : QDate(), test::dinheiro("1.00"), {}};
        ui_.clear();
        EXPECT_FALSE(confirmarValorContrato(banco(), lic, {}, x));
        EXPECT_EQ(ui_.messages(), QStringList{QString::fromUtf8(c.mensagem)});
    }
}

TEST_F(BancoLicitacoes, ParticipantKeepsTheSumAndLatestDateOfItsContracts)
{
    ui_.yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000012021", "01", {2021, 1, 5}, "5000.00"), ModoCadastro::Incluir));
    const LicitacaoSelecionada lic = licitacaoSelecionada();
    // A column name cannot be bound as a parameter, so it is put into the text, while the creditor
    // is bound. One procurement exists in this test, so the creditor alone finds the single row.
    auto participante = [&](const char* coluna) {
        return banco().value(
            QStringLiteral("select %1 from TBLICIFORNEC where FORNECEDOR = :f").arg(QLatin1String(coluna)),
            {{"f", kPessoa}});
    };
    ASSERT_TRUE(
        incluirParticipante(banco(), lic, kPessoa, {"000000000001", {2021, 6, 30}, test::dinheiro("300.00"), {}}));
    // The second contract ends earlier than the first, so the order of inclusion and the order of
    // dates differ.
    ASSERT_TRUE(
        incluirParticipante(banco(), lic, kPessoa, {"000000000002", {2021, 3, 31}, test::dinheiro("200.00"), {}}));
    EXPECT_EQ(participante("VALOR").asCurrency(), test::dinheiro("500.00"));

    // A later validity moves the participant's date forward; an earlier one leaves it.
    ASSERT_TRUE(alterarParticipante(banco(), lic, kPessoa, "000000000002",
                                    {"000000000002", {2021, 12, 31}, test::dinheiro("250.00"), {}}));
    // The altered contract's date, 2021-12-31, is later than the participant's 2021-06-30 and
    // replaces it.
    EXPECT_EQ(participante("DATA").asDate(), QDate(2021, 12, 31));
    // 300.00 of the first contract plus the second's new 250.00; the old 200.00 no longer counts.
    EXPECT_EQ(participante("VALOR").asCurrency(), test::dinheiro("550.00"));
    // The first contract now ends in February, but the participant stays at 2021-12-31, the date
    // of the second.
    ASSERT_TRUE(alterarParticipante(banco(), lic, kPessoa, "000000000001",
                                    {"000000000001", {2021, 2, 1}, test::dinheiro("300.00"), {}}));
    EXPECT_EQ(participante("DATA").asDate(), QDate(2021, 12, 31));

    // A duplicate contract saves neither the contract nor the participant's new sum.
    ui_.clear();
    // The number is already taken by this participant. Had the sum been kept without the contract,
    // it would read 560.00 instead of 550.00, so both writes must stand or fall together.
    EXPECT_FALSE(
        incluirParticipante(banco(), lic, kPessoa, {"000000000001", {2021, 6, 30}, test::dinheiro("10.00"), {}}));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgErroGravarRegistro});
    EXPECT_EQ(participante("VALOR").asCurrency(), test::dinheiro("550.00"));

    ui_.clear();
    // One confirmation for each of the two deletions.
    ui_.yes().yes();
    // Removing the 250.00 contract brings the sum back to 300.00, and the participant stays
    // because it still has a contract.
    ASSERT_TRUE(excluirParticipante(banco(), lic, kPessoa, "000000000002"));
    EXPECT_EQ(participante("VALOR").asCurrency(), test::dinheiro("300.00"));
    // With its last contract gone, the participant's own row is removed as well.
    ASSERT_TRUE(excluirParticipante(banco(), lic, kPessoa, "000000000001"));
    EXPECT_EQ(contar("select count(*) from TBLICIFORNEC"), 0);
    EXPECT_EQ(contar("select count(*) from TBCONTRATO"), 0);
}

// The last contract of a participant goes only when nothing names the
// participant: its amendments or a commitment of its creditor on the
// procurement keep both the participant and the contract.
TEST_F(BancoLicitacoes, AParticipantNamedByAnAmendmentOrACommitmentKeepsItsLastContract)
{
    // Each statement creates one kind of reference to the same creditor and procurement. The
    // commitment names the procurement by number, modality and unit.
    const struct {
        const char* nome;
        const char* sql;
    } casos[] = {
        {"amendment", "insert into TBADITIVOLICI (NUMERO, LICITACAO, TIPOLICI, UND_GESTORA, FORNECEDOR, DATA, VALOR, "
                      "OPERADOR, DATACAD) values ('00000001', '000012021', '01', '201001', :f, '2021-09-01', 10, "
                      "'52998224725', '2021-09-01')"},
        {"commitment", "update TBEMPENHO set NUMEROLICI = '000012021', TPLICI = '01', UND_GESTORA_LICI = '201001', "
                       "FORNECEDOR = :f where NEMP = 1000001"},
    };
    ui_.yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000012021", "01", {2021, 1, 5}, "5000.00"), ModoCadastro::Incluir));
    const LicitacaoSelecionada lic = licitacaoSelecionada();
    // Included once and used by both cases: the first refusal must leave it in place for the
    // second to have something to refuse.
    ASSERT_TRUE(
        incluirParticipante(banco(), lic, kEmpresa, {"000000000001", {2021, 6, 30}, test::dinheiro("300.00"), {}}));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both tables are emptied on each turn so that one case's reference cannot cause the
        // other's refusal.
        banco().execute("delete from TBADITIVOLICI");
        banco().execute("delete from TBEMPENHO");
        // The "commitment" case is an update, so it needs commitment 1000001 to exist beforehand.
        empenho(1000001, "100.00", "012021");
        banco().execute(QString::fromLatin1(c.sql), {{"f", kEmpresa}});
        ui_.clear();
        ui_.yes();
        EXPECT_FALSE(excluirParticipante(banco(), lic, kEmpresa, "000000000001"));
        EXPECT_EQ(ui_.messages(), QStringList{kMsgParticipanteReferenciado});
        EXPECT_EQ(contar("select count(*) from TBLICIFORNEC"), 1);
        EXPECT_EQ(contar("select count(*) from TBCONTRATO"), 1);
    }
    // Named by neither: both go.
    banco().execute("delete from TBADITIVOLICI");
    banco().execute("delete from TBEMPENHO");
    ui_.clear();
    ui_.yes();
    // The same call that was refused twice now succeeds, with the references as the only thing
    // removed.
    EXPECT_TRUE(excluirParticipante(banco(), lic, kEmpresa, "000000000001"));
    EXPECT_EQ(contar("select count(*) from TBLICIFORNEC") + contar("select count(*) from TBCONTRATO"), 0);
}

// No save of the procurements' windows takes a negative amount; zero is
// taken, but for the valor licitado, the ceiling of the procurement's
// contracts, which needs a cent at least. Each refusal names the field and
// writes nothing.
TEST_F(BancoLicitacoes, NoSaveTakesANegativeAmount)
{
    // The message writes the amount with a comma, while the values passed in below use a point.
    const QString menos = QStringLiteral("-0,01");
    ui_.clear();
    EXPECT_FALSE(gravarLicitacao(banco(), licitacao("000092021", "01", {2021, 1, 5}, "-0.01"), ModoCadastro::Incluir));
    EXPECT_EQ(ui_.messages(), QStringList{msgValorNegativo(QStringLiteral("Valor Licitado"), menos)});
    EXPECT_EQ(contar("select count(*) from TBLICITACAO where NUMERO = '000092021'"), 0);
    ui_.clear();
    QString campo;
    // Zero is refused as a field not properly filled in, with other words than a negative amount,
    // which is quoted back.
    EXPECT_FALSE(
        gravarLicitacao(banco(), licitacao("000082021", "01", {2021, 1, 5}, "0.00"), ModoCadastro::Incluir, &campo));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgInformacoesInvalidas + QStringLiteral("\nCampo: Valor Licitado")});
    EXPECT_EQ(campo, kRotulosLicitacao[7]);
    ui_.clear();
    ui_.yes();
    // The smallest value accepted: one cent.
    EXPECT_TRUE(gravarLicitacao(banco(), licitacao("000082021", "01", {2021, 1, 5}, "0.01"), ModoCadastro::Incluir));

    ui_.yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000012021", "01", {2021, 1, 5}, "1000.00"), ModoCadastro::Incluir));
    const LicitacaoSelecionada lic = licitacaoSelecionada();
    // The second case has a good contracted value and a negative one for earlier years, so each
    // amount is shown to be checked by itself. The last case has both at zero and must pass.
    const struct {
        ContratoLicitacao contrato;
        QStringList mensagens;
    } contratos[] = {
        {{"000000000001", {2021, 6, 30}, test::dinheiro("-0.01"), {}},
         {msgValorNegativo(QStringLiteral("Valor Contratado R$"), menos)}},
        {{"000000000001", {2021, 6, 30}, test::dinheiro("10.00"), test::dinheiro("-0.01")},
         {msgValorNegativo(QStringLiteral("Valor (anos anteriores) R$"), menos)}},
        {{"000000000001", {2021, 6, 30}, test::dinheiro("0.00"), test::dinheiro("0.00")}, {}},
    };
    // Taken by copy because confirmarValorContrato() may write a cut value into the contract, and
    // the table is const.
    for (auto c : contratos) {
        ui_.clear();
        EXPECT_EQ(confirmarValorContrato(banco(), lic, {}, c.contrato), c.mensagens.isEmpty());
        EXPECT_EQ(ui_.messages(), c.mensagens);
    }
    // Uses the number just confirmed in the loop: confirming stores nothing, so the number is
    // still free.
    ASSERT_TRUE(
        incluirParticipante(banco(), lic, kEmpresa, {"000000000001", {2021, 6, 30}, test::dinheiro("300.00"), {}}));
    ui_.clear();
    EXPECT_FALSE(gravarAditivo(banco(), lic, kEmpresa, {"00000001", {2021, 9, 1}, test::dinheiro("-0.01")},
                               ModoCadastro::Incluir));
    EXPECT_EQ(ui_.messages(), QStringList{msgValorNegativo(QStringLiteral("Valor do Aditivo"), menos)});
    EXPECT_EQ(contar("select count(*) from TBADITIVOLICI"), 0);
    ui_.clear();
    ui_.yes();
    // The same amendment number as the refused one, now with zero: accepted, as the refusal had
    // left no row behind.
    EXPECT_TRUE(gravarAditivo(banco(), lic, kEmpresa, {"00000001", {2021, 9, 1}, test::dinheiro("0.00")},
                              ModoCadastro::Incluir));
    EXPECT_EQ(contar("select count(*) from TBADITIVOLICI"), 1);
}

TEST_F(BancoLicitacoes, AmendmentNeedsEightCharactersAndADate)
{
    ui_.yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000012021", "01", {2021, 1, 5}), ModoCadastro::Incluir));
    const LicitacaoSelecionada lic = licitacaoSelecionada();
    ASSERT_TRUE(
        incluirParticipante(banco(), lic, kEmpresa, {"000000000001", {2021, 6, 30}, test::dinheiro("300.00"), {}}));
    ui_.clear();
    // Seven characters, one short; the date and the value are good.
    EXPECT_FALSE(gravarAditivo(banco(), lic, kEmpresa, {"0000001", {2021, 9, 1}, test::dinheiro("10.00")},
                               ModoCadastro::Incluir));
    // Here the number is good and the date is null.
    EXPECT_FALSE(
        gravarAditivo(banco(), lic, kEmpresa, {"00000001", {}, test::dinheiro("10.00")}, ModoCadastro::Incluir));
    // The messages are not cleared between the two calls, so both appear in call order, with the
    // same text under different field labels.
    EXPECT_EQ(ui_.messages(), (QStringList{msgCampoRecusado(kRotuloNumeroAditivo, kMsgPreenchaAditivo),
                                           msgCampoRecusado(kRotuloDataAditivo, kMsgPreenchaAditivo)}));
    ui_.clear();
    ui_.yes().yes();
    EXPECT_TRUE(gravarAditivo(banco(), lic, kEmpresa, {"00000001", {2021, 9, 1}, test::dinheiro("10.00")},
                              ModoCadastro::Incluir));
    // Repeats the amendment just saved, with the second of the two queued answers. It is refused
    // as a duplicate, and the count below stays at one.
    EXPECT_FALSE(gravarAditivo(banco(), lic, kEmpresa, {"00000001", {2021, 9, 1}, test::dinheiro("10.00")},
                               ModoCadastro::Incluir));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgAditivoJaCadastrado});
    EXPECT_EQ(contar("select count(*) from TBADITIVOLICI where FORNECEDOR = :f", {{"f", kEmpresa}}), 1);
}

TEST_F(BancoLicitacoes, ListFilterNarrowsByContainedTextAndTheSessionUnit)
{
    ui_.yes().yes().yes();
    ASSERT_TRUE(gravarLicitacao(banco(), licitacao("000012021", "01", {2021, 1, 5}), ModoCadastro::Incluir));
    auto outra = licitacao("000022021", "01", {2021, 1, 5});
    // The second procurement differs from the first in unit and description as well as number, so
    // each filter below can tell them apart.
    outra.UND_GESTORA = QStringLiteral("201002");
    outra.DESCRICAO = QStringLiteral("OBRA D'AGUA");
    ASSERT_TRUE(gravarLicitacao(banco(), outra, ModoCadastro::Incluir));

    // Runs the list's query as a caller would: it takes the SQL and the parameters built from the
    // filter, binds each one, and collects the numbers in the order the query returns them.
    const auto numeros = [this](const FiltroLicitacoes& f) {
        const ConsultaLicitacoes c = consultaLicitacoes(f);
        db::Query q(banco());
        q.setSql(c.sql);
        for (const auto& [nome, valor] : c.params)
            q.bind(nome, valor);
        q.open();
        QStringList r;
        for (; !q.eof(); q.next())
            r << q.field(QStringLiteral("NUMERO")).asString().trimmed();
        return r;
    };
    // An empty filter leaves out nothing, and the comparison also fixes the order, lower number
    // first.
    EXPECT_EQ(numeros({}), (QStringList{"000012021", "000022021"}));
    // A typed quote stays in a bound value.
    EXPECT_EQ(numeros({.descricao = QStringLiteral("D'AGUA")}), QStringList{"000022021"});
    // The text may stand anywhere in the number: "0001" is found inside 000012021 but not inside
    // 000022021.
    EXPECT_EQ(numeros({.numero = QStringLiteral("0001")}), QStringList{"000012021"});
    // Narrowing by unit takes both members, the flag and the unit's code.
    EXPECT_EQ(numeros({.soDaUnidade = true, .unidade = QStringLiteral("201002")}), QStringList{"000022021"});
    // The unit narrows only when asked for.
    EXPECT_EQ(numeros({.unidade = QStringLiteral("201002")}).size(), 2);
}
