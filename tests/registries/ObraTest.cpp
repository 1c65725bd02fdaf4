// The works registry's checks and save.
#include "BancoLicitacoes.h"

#include "kit/CampoRecusado.h"
#include "registries/CadastroObra.h"

#include <functional>

using namespace tavrin;
using test::BancoLicitacoes;

namespace {

// Builds a work that the save accepts as it stands while January 2021 is the active competência.
// Tests then change one thing at a time, so a refusal can be traced to that change. The default of
// 5000.00 stays under the 10000.00 from which the GEO-PB answer is forced.
DadosObra obra(const QString& numero, const QString& valor = "5000.00")
{
    DadosObra d;
    d.NUMERO = numero;
    d.DTCADASTRO = {2021, 1, 4};
    d.DESCRICAO = "PAVIMENTACAO DA RUA A";
    d.LOCALIZACAO = "CENTRO";
    d.TIPO = "15";
    // Six digits, month then year. The bare "12" of a later case is refused.
    d.PRAZOCONC = "122021";
    d.VLORCADO = test::dinheiro(valor);
    d.CONTABIL_PCASP = kContaObrasImportadas;
    d.UND_GESTORA = "201001";
    // Answered "N" on purpose, so an "S" found in the table can have come from nowhere but the
    // save.
    d.GERAR_INFO = "N";
    return d;
}

} // namespace

TEST_F(BancoLicitacoes, WorkNumberYearPartFrom2000)
{
    // The last four digits are the year: 00012019 gives 2019 and passes without a message,
    // 00011999 gives 1999 and fails.
    EXPECT_TRUE(verificarNumeroObra("00012019"));
    EXPECT_TRUE(ui_.messages().isEmpty());
    EXPECT_FALSE(verificarNumeroObra("00011999"));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgNumeroObraRegra});

    ui_.clear();
    // The save words the same fault differently from the check above: its own text with an example
    // number, then the general refusal.
    EXPECT_FALSE(gravarObra(banco(), obra("00011999"), ModoCadastro::Incluir));
    EXPECT_EQ(ui_.messages(),
              (QStringList{"O número da obra deve ser no format nnnnAAAA. Ex.: 00252021", kMsgInformacoesInvalidas}));
    EXPECT_EQ(contar("select count(*) from TBOBRA"), 0);
}

TEST_F(BancoLicitacoes, WorkSaveChecksEachFieldAndForcesTheGeopbAnswer)
{
    // The limit is inclusive: one cent below 10000.00 leaves the answer free, 10000.00 itself
    // forces it.
    EXPECT_FALSE(geopbObrigatorio(test::dinheiro("9999.99")));
    EXPECT_TRUE(geopbObrigatorio(test::dinheiro("10000.00")));

    // The number is valid, so no message about it joins the list. Both dates lie in January, which
    // leaves their order, the 20th before the 10th, as the one fault in them.
    DadosObra vazia = obra("00012021", "0.00");
    vazia.UND_GESTORA.clear();
    vazia.CONTABIL_PCASP.clear();
    vazia.DTINICIO = {2021, 1, 20};
    vazia.DTFINAL = {2021, 1, 10};
    // One fault does not stop the checks: each adds its message in a fixed order, and the general
    // refusal closes the list.
    EXPECT_FALSE(gravarObra(banco(), vazia, ModoCadastro::Incluir));
    EXPECT_EQ(ui_.messages(), (QStringList{kMsgInformeUnidadeGestora, kMsgInformeContaPCASP, kMsgDataFinalMenor,
                                           kMsgInformeValorOrcado, kMsgInformacoesInvalidas}));

    ui_.clear();
    // Three answers for the three saves below, the repeated number included.
    ui_.yes().yes().yes();
    ASSERT_TRUE(gravarObra(banco(), obra("00012021", "10000.00"), ModoCadastro::Incluir));
    ASSERT_TRUE(gravarObra(banco(), obra("00022021", "9999.99"), ModoCadastro::Incluir));
    // Both works were typed with "N". The one of 10000.00 is stored as "S", while the one of
    // 9999.99 keeps what was typed.
    EXPECT_EQ(banco().value("select GERAR_INFO from TBOBRA where NUMERO = '00012021'").asString(), "S");
    EXPECT_EQ(banco().value("select GERAR_INFO from TBOBRA where NUMERO = '00022021'").asString(), "N");
    // The value differs from the stored work's, so the number alone makes it a duplicate. Messages
    // were last cleared before the two good saves, so this comparison also proves that those gave
    // none.
    EXPECT_FALSE(gravarObra(banco(), obra("00012021"), ModoCadastro::Incluir));
    EXPECT_EQ(ui_.messages(), QStringList{kMsgObraJaCadastrada});

    // Altering: a registration date in the active competência stamps it; an older one keeps MMAA.
    ctx().CompetenciaAtual = "032021";
    ui_.clear();
    ui_.yes().yes();
    // This work keeps its registration date of 4 January, so MMAA stays 012021 although March is
    // now active. The next one moves to 2 March and is stamped 032021.
    ASSERT_TRUE(gravarObra(banco(), obra("00012021", "10000.00"), ModoCadastro::Alterar));
    DadosObra marco = obra("00022021", "9999.99");
    marco.DTCADASTRO = {2021, 3, 2};
    ASSERT_TRUE(gravarObra(banco(), marco, ModoCadastro::Alterar));
    EXPECT_EQ(banco().value("select MMAA from TBOBRA where NUMERO = '00012021'").asString(), "012021");
    EXPECT_EQ(banco().value("select MMAA from TBOBRA where NUMERO = '00022021'").asString(), "032021");
}

// With January active, 31 January is the last date taken and 1 February is one day too late. An
// empty registration date has a message of its own. Refusals pile up in call order, and the
// accepted date adds nothing to them.
TEST_F(BancoLicitacoes, WorkDatesMayNotPassTheActiveCompetencia)
{
    EXPECT_FALSE(verificarDataCadastroObra({}));
    EXPECT_FALSE(verificarDataCadastroObra({2021, 2, 1}));
    EXPECT_TRUE(verificarDataCadastroObra({2021, 1, 31}));
    EXPECT_FALSE(verificarDataInicioObra({2021, 2, 1}));
    EXPECT_EQ(ui_.messages(),
              (QStringList{kMsgDataCadastroObra, kMsgDataCadastroCompetencia, kMsgDataInicioCompetencia}));
}

// The save is the table's rules on the row typed: a description, a
// completion term and a start after the active competência (January) are
// each refused with the message the month's import gives, then the
// window's refusal; the day before the month's end and the month's last day
// are taken.
TEST_F(BancoLicitacoes, WorkSaveRefusesWhatTheTableRefuses)
{
    // Each case changes one field of a valid work. An empty message list means that the save must
    // succeed; otherwise campo is the label the save must hand back.
    const struct {
        const char* caso;
        std::function<void(DadosObra&)> muda;
        QStringList mensagens;
        const char* campo;
    } casos[] = {
        {"described AB",
         [](DadosObra& d) { d.DESCRICAO = "AB"; },
         {msgCampoRecusado(kRotuloDescricaoObra)},
         "Descrição da Obra"},
        {"a term of 12",
         [](DadosObra& d) { d.PRAZOCONC = "12"; },
         {msgCampoRecusado(kRotuloPrazoObra)},
         "Prazo de Conclusão"},
        {"started on 01/02",
         [](DadosObra& d) {
             // The two date refusals end with the general message, whereas the description and
             // term cases expect their single message and nothing after it.
             d.DTINICIO = {2021, 2, 1};
         },
         {msgCampoRecusado(kRotuloInicioObra, kMsgDataInicioCompetencia), kMsgInformacoesInvalidas},
         "Data de Inicio"},
        {"registered on 01/02",
         [](DadosObra& d) {
             d.DTCADASTRO = {2021, 2, 1};
         },
         {msgCampoRecusado(kRotuloDataCadastroObra, kMsgDataCadastroCompetencia), kMsgInformacoesInvalidas},
         "Data de Cadastro"},
        {"started on 31/01",
         [](DadosObra& d) {
             d.DTINICIO = {2021, 1, 31};
         },
         {},
         ""},
        {"started on 30/01",
         [](DadosObra& d) {
             d.DTINICIO = {2021, 1, 30};
         },
         {},
         ""},
    };
    int numero = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Gives each case its own number, 00012021, then 00022021 and so on, so that a work saved
        // by one case cannot make the next a duplicate.
        DadosObra d = obra(QStringLiteral("%1").arg(++numero, 4, 10, QLatin1Char('0')) + "2021");
        c.muda(d);
        ui_.clear();
        ui_.yes();
        QString campo;
        EXPECT_EQ(gravarObra(banco(), d, ModoCadastro::Incluir, &campo), c.mensagens.isEmpty());
        // An accepted case is judged by the return value alone; what follows applies to refusals.
        if (c.mensagens.isEmpty())
            continue;
        EXPECT_EQ(ui_.messages(), c.mensagens);
        EXPECT_EQ(campo, QString::fromUtf8(c.campo));
        // Counting by this case's number keeps works saved by other cases out of the result.
        EXPECT_EQ(contar("select count(*) from TBOBRA where NUMERO = :n", {{"n", d.NUMERO}}), 0);
    }
}

// Nothing in the database ties a work to the commitments and restos a pagar
// that name it: the delete itself refuses, and the work stays.
TEST_F(BancoLicitacoes, AWorkNamedByACommitmentOrARestoAPagarIsNotDeleted)
{
    // Two works will be named by other records; the third stays free, to show that an unreferenced
    // one can still be deleted.
    ui_.yes().yes().yes();
    for (const char* n : {"00012021", "00022021", "00032021"})
        ASSERT_TRUE(gravarObra(banco(), obra(n), ModoCadastro::Incluir)) << ui_.messages().join(" | ").toStdString();
    // Leaves the two rows inserted below as the only commitment and resto a pagar, so nothing else
    // can name a work.
    for (const char* t : {"TBLIQUIDACAO", "TBEMPENHO", "TBRESTOSAPG"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // Commitment 7 names work 00012021, and the resto a pagar after it names 00022021. Each table
    // thus blocks a different work, and a delete that looked in just one of them would fail here.
    banco().execute(
        "insert into TBEMPENHO (NEMP, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, NUMEROOBRA, BENS, MMAA, DATACAD, ANOLOA, "
        "OPERADOR) values (7, '2021-01-10', '02001', '15', '451', '0002', '1001', '4490510000', '001', '001', 2, 1, "
        "'1', 'N', 500, 0, 'S', '00012021', 'N', '012021', '2021-01-10', '2021', '52998224725')");
    banco().execute(
        "insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, "
        "DATA, FORNECEDOR, HISTORICO, TPCRED, NUMEROOBRA, TPMETA, TPEMPENHO, MMAA, DATACAD, OPERADOR) values (9, "
        "'2020', '02001', '15', '451', '0002', '1001', '4490510000', '001', '001', '2020-05-10', '11222333000181', "
        "'RESTOS', '2', '00022021', 'N', '1', '012021', '2021-01-01', '52998224725')");
    ui_.clear();
    for (const char* usada : {"00012021", "00022021"}) {
        ui_.yes();
        EXPECT_FALSE(excluirObra(banco(), usada)) << usada;
        // Messages build up over both turns, so the last one is compared. If there were none,
        // value() would return an empty string and the check would fail instead of reading out of
        // range.
        EXPECT_EQ(ui_.messages().value(ui_.messages().size() - 1), kMsgObraReferenciada) << usada;
        EXPECT_EQ(contar("select count(*) from TBOBRA where NUMERO = :n", {{"n", usada}}), 1) << usada;
    }
    ui_.clear();
    ui_.yes();
    // Same call, no reference: it succeeds silently and leaves two of the three works.
    EXPECT_TRUE(excluirObra(banco(), "00032021"));
    EXPECT_TRUE(ui_.messages().isEmpty());
    EXPECT_EQ(contar("select count(*) from TBOBRA"), 2);
}
