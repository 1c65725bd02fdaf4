// Registry rows their windows refuse to save, brought by a month's set: the
// chart and a bank's fontes, creditors, procurements with their participants
// and amendments, works, assets, debts, payroll groups, laws, organs,
// programmes, actions, expense services and the LOA's appropriations. The
// import refuses each before deleting anything, naming the file, the line,
// the column and the value, with the message the window gives, with and
// without the record of the export; every table stays as it was.
#include "RegrasImportacaoTeste.h"
#include "db/Query.h"
#include "execution/Decreto.h"
#include "kit/CampoRecusado.h"
#include "planning/DotacoesLOA.h"
#include "registries/CadastroDividaConsolidada.h"
#include "registries/CadastroFornecedor.h"
#include "registries/CadastroGrupoFolha.h"
#include "registries/CadastroLicitacao.h"
#include "registries/CadastroObra.h"
#include "registries/CadastroPrograma.h"
#include "registries/ParticipantesLicitacao.h"
#include "registries/PlanoContas.h"
#include "registries/RegistrosOrcamento.h"
#include "registries/RegistrosPatrimonio.h"
#include "registries/RegistrosPlano.h"
#include "registries/RegrasCadastros.h"
#include "shell/CadastroEmpresa.h"

using namespace Qt::StringLiterals;
using namespace tavrin;

namespace {

// Each test opens a generated year, first amends it so that its registry rows hold what the
// windows would store, then damages a month's exported files and imports them back. The refusals
// are tables of cases, each naming a file, a column, the value to put there and the message
// expected, with an optional filter choosing the row and the month to use; conferirCasos goes
// through them. Expected messages come from the same constants and functions the program declares,
// sometimes completed with data read from the year. Two tests build their damaged or extended set
// by hand, to check what remains in the tables after the import.
class RegrasCadastrosImportacao : public test::RegrasImportacaoTeste {
public:
    // Month and year as MMAA. The same text selects a month's set and is bound against the MMAA
    // columns in the queries, so the two uses must keep one format.
    static inline const QString kJaneiro = u"012021"_s;

    // The generated year with its laws and programmes as their windows store
    // them: a law numbered in the eight digits of "nnnnAAAA" (its decrees
    // naming it so), a programme with its target public and millennium goal.
    // The generated year writes "100/2020" and leaves both empty; once it
    // writes what the windows save, nothing here changes. Then a special
    // credit of December saved through the decree window's save, so that
    // December's set carries its law, organ, programme, action and
    // appropriation.
    static void abrirAnoEmendado(db::Database& b, const QString& nome)
    {
        // The order matters: the year must exist before it is amended, and the laws must be
        // renumbered before the special credit picks one, so that its decree carries the
        // eight-digit number and not the one with the slash.
        abrirAno(b, nome);
        emendarLeisProgramas(b);
        creditoEspecialEmDezembro(b);
    }

    static void emendarLeisProgramas(db::Database& b)
    {
        db::Query leis(b);
        leis.setSql(u"select NUMERO from TBLEIS"_s);
        leis.open();
        for (const auto& linha : leis.rows()) {
            const QString numero = linha.front().asString().trimmed();
            // A number without a slash is taken as already in the stored form and left alone, so
            // running this on a year already amended changes no law.
            if (!numero.contains(u'/'))
                continue;
            // The part before the slash is padded with zeros to four digits and the year follows
            // it: "100/2020" gives "0100" and "2020", stored as "01002020".
            const QString novo = numero.section(u'/', 0, 0).rightJustified(4, u'0') + numero.section(u'/', 1, 1);
            const db::Params p{{u"velho"_s, numero}, {u"novo"_s, novo}};
            b.execute(u"update TBLEIS set NUMERO = :novo where NUMERO = :velho"_s, p);
            // Decrees refer to their law by number, so they are renamed with the same pair of
            // values; otherwise they would go on naming "100/2020" after the law had become
            // "01002020".
            b.execute(u"update TBDECRETO set LEI = :novo where LEI = :velho"_s, p);
        }
        // The coalesce over the trim catches a null as well as a text of blanks; a target public
        // already filled in is kept.
        b.execute(
            u"update TBPROGRAMA set PUB_ALVO = 'POPULACAO DO MUNICIPIO' where coalesce(trim(PUB_ALVO), '') = ''"_s);
        b.execute(u"update TBPROGRAMA set OBJMILENIO = 9 where OBJMILENIO is null"_s);
    }

    static void creditoEspecialEmDezembro(db::Database& b)
    {
        // The session is set before the decree is saved, since ContextoDecreto::atual() is taken
        // at the moment of the save. The session date, 14/12/2021, is the same day given to the
        // decree further down, and lies within the December competência.
        ctx().CompetenciaAtual = kDezembro;
        ctx().NivelAcesso = 1;
        ctx().DataEnvioTCE.clear();
        ctx().DataProcessamento.clear();
        ctx().DataSessao = u"14/12/2021"_s;
        ctx().VersaoFonte = u"2"_s;
        // An appropriation of the unit the budget law funds, and a nature its
        // action does not have yet: the special credit opens it.
        db::Query base(b);
        // Takes the first appropriation by SEQUENCIA, so the same year gives the same choice on
        // each run. The organ must belong to unit 201001 and not be incorporated, where a null
        // INCORPORADO counts as "N", and the appropriation must have a current value above zero.
        base.setSql(uR"(
select first 1 l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, l.ACAO, l.FONTE from TBLOADESPESAS l
  join TBORGAO o on o.CODIGO = l.ORGAO
 where l.ANOLOA = '2021' and o.UND_GESTORA = '201001' and coalesce(o.INCORPORADO, 'N') <> 'S'
   and l.VL_LEIATUAL > 0
 order by l.SEQUENCIA)"_s);
        base.open();
        // A fatal assertion here returns from this helper alone. The tests wrap abrirAnoEmendado
        // in ASSERT_NO_FATAL_FAILURE so that the failure also stops them, instead of letting them
        // go on with a December that lacks the credit.
        ASSERT_FALSE(base.eof()) << "o ano gerado não tem dotação da unidade";
        QStringList k;
        // The six columns keep the order of the select: organ, function, subfunction, programme,
        // action and fonte. The indexes used from here on depend on that order.
        for (int i = 0; i < 6; ++i)
            k << base.field(i).asString();
        // Looks for a nature under 3390 that ends in 0000 but has its fifth and sixth digits
        // filled: 33903000 fits the pattern, 33900000 does not. The subquery leaves the fonte out
        // of the comparison, so a nature the action already has under another fonte counts as
        // taken too.
        const QString natureza =
            b.value(uR"(
select first 1 n.CODIGO from TBNDESP n
 where n.CODIGO starting with '3390' and n.CODIGO like '%0000' and substring(n.CODIGO from 5 for 2) <> '00'
   and not exists (select 1 from TBLOADESPESAS l
       where l.ORGAO = :o and l.FUNCAO = :f and l.SUBFUNCAO = :s and l.PROGRAMA = :p and l.ACAO = :a
         and l.NDESP = n.CODIGO)
 order by n.CODIGO)"_s,
                    {{u"o"_s, k[0]}, {u"f"_s, k[1]}, {u"s"_s, k[2]}, {u"p"_s, k[3]}, {u"a"_s, k[4]}})
                .asString();
        ASSERT_FALSE(natureza.isEmpty()) << "nenhuma natureza livre para a ação";
        // The nature goes in at position 5 and pushes the fonte from 5 to 6, which gives the order
        // in which the decree line takes its keys below.
        k.insert(5, natureza);
        const QString lei = b.value(u"select first 1 NUMERO from TBLEIS where TIPO = 0 order by NUMERO"_s).asString();
        // The highest number is found after a cast to integer, so it is compared as a number and
        // not as text. With no decree the coalesce gives 0 and the new one becomes "0001"; with 41
        // as the highest it becomes "0042". The cast needs each stored NUMERO to be numeric.
        const int ultimo =
            int(b.value(u"select coalesce(max(cast(NUMERO as integer)), 0) from TBDECRETO"_s).asInteger());
        // The values are given by position: number, year, date, then the seven keys from organ to
        // fonte. Changing the order of the fields of LinhaDecreto, or of k, would put codes in the
        // wrong columns without a compile error, as the keys are all strings.
        LinhaDecreto e{u"%1"_s.arg(ultimo + 1, 4, 10, QChar(u'0')),
                       u"2021"_s,
                       QDate(2021, 12, 14),
                       k[0],
                       k[1],
                       k[2],
                       k[3],
                       k[4],
                       k[5],
                       k[6]};
        // Type E makes this the special credit. The total and VALOR_EA receive the same amount,
        // 150000 cents or 1.500,00, so the whole decree rests on this one line.
        e.TIPO = u'E';
        e.VALOR = e.VALOR_EA = Currency::fromCents(150000);
        e.LEI = lei.trimmed();
        // The answers are lined up before the save, so that the questions it asks find a yes
        // waiting. If the save fails, the messages gathered here become the text of the failure.
        test::ScriptedInteraction ui;
        ui.yes().yes().yes().yes();
        ASSERT_TRUE(gravarLinhaDecreto(b, ContextoDecreto::atual(), e, ModoDecreto::Incluir, {}, {u'V', u'S'}))
            << ui.messages().join(u'\n').toStdString();
    }

    // Builds a row filter that compares one column with a fixed value. The file name and the value
    // are copied into the closure, because it is called from the case table long after this
    // function has returned. The column is kept as a bare pointer, so it must outlive the filter,
    // as a string literal does.
    static std::function<bool(const QStringList&)> igual(const QString& arquivo, const char* coluna,
                                                         const QString& valor)
    {
        return [arquivo, coluna, valor](const QStringList& c) { return campo(c, arquivo, coluna) == valor; };
    }
};

// The chart's own rows in January, when the generated chart is registered,
// and a bank's fontes in December (every month carries them all).
TEST_F(RegrasCadastrosImportacao, ChartRowsTheChartWindowRefusesAreRefused)
{
    db::Database b;
    ASSERT_NO_FATAL_FAILURE(abrirAnoEmendado(b, u"ano-plano.fdb"_s));
    const QString p = u"PCONTAS"_s;
    // Narrows a case to accounts of one TIPOCONTA. The bank rules below are tried on type 1 and
    // the revenue code on type 2; on another type the same value might break no rule and the case
    // would prove nothing.
    const auto doTipo = [p](const char* tipo) { return igual(p, "TIPOCONTA", QString::fromLatin1(tipo)); };
    // Two bank accounts of the same bank, agency and kind, of work groups of
    // one managing unit: the second takes the first one's number.
    db::Query par(b);
    // Requiring the second code to be greater than the first keeps an account from pairing with
    // itself and gives each pair in one direction. The managing unit is reached through the organs
    // of each account's work group, and both accounts must be in January, the month the case
    // changes.
    par.setSql(uR"(
select first 1 a.CODIGO, a.CONTA, c.CODIGO from TBPCONTAS a
  join TBPCONTAS c on c.BANCO = a.BANCO and c.AGENCIA = a.AGENCIA and c.TIPO_CC = a.TIPO_CC and c.CODIGO > a.CODIGO
  join TBORGAO oa on oa.GRUPO_CONT = a.GRUPO_CONTA
  join TBORGAO oc on oc.GRUPO_CONT = c.GRUPO_CONTA and oc.UND_GESTORA = oa.UND_GESTORA
 where a.TIPOCONTA = '1' and c.TIPOCONTA = '1' and a.MMAA = :m and c.MMAA = :m
 order by a.CODIGO, c.CODIGO)"_s);
    par.bind(u"m"_s, kJaneiro);
    par.open();
    ASSERT_FALSE(par.isEmpty()) << "nenhum par de contas bancárias da mesma unidade gestora em janeiro";
    // The first account lends its number and the second, found again by its code, receives it.
    // Bank, agency and kind already match, so changing the number alone is enough to make the
    // repetition.
    const QString numeroPrimeira = par.field(1).asString().trimmed();
    const int segunda = par.field(2).asInt();
    // The first fonte of December's file.
    const auto fontes = linhasArquivo(conjuntoExportado(b, kDezembro), u"FONTE_CONTA"_s, kDezembro);
    ASSERT_FALSE(fontes.empty());
    // The conversion to a number and back drops leading zeros, so that "00045" appears as "45" in
    // the expected message. The account and the fonte come from the first row of the file, and the
    // fonte case has no filter, so the message fits only if that first row is the one changed.
    const QString contaFonte = QString::number(campo(fontes.front(), u"FONTE_CONTA"_s, "PCONTAS").toInt());
    const QString fonte = campo(fontes.front(), u"FONTE_CONTA"_s, "TPPAGO");
    // An empty value blanks the column, and an empty filter puts no condition on the row. The
    // filters matter where a rule depends on the kind of account: the kind and work group belong
    // to bank accounts, and the SAGRESREC case needs a row whose EXTRAORC is not zero. The number
    // 00000001234x keeps one letter among digits, so it tests the characters, and the message must
    // quote it as written.
    const std::vector<test::CasoRegraImportacao> casos = {
        {"an account described AB", p, "DESCRICAO", u"AB"_s, kMsgInformeDescricao, {}, {}, kJaneiro},
        {"an account without its PCASP account", p, "CONTABIL_PCASP", {}, kMsgSelecioneContaPcasp, {}, {}, kJaneiro},
        {"an account without its PCASP group", p, "GRUPOPCASP", {}, kMsgSelecioneGrupoPcasp, {}, {}, kJaneiro},
        {"a bank account without its kind", p, "TIPO_CC", {}, kMsgInformeTipoContaBancaria, doTipo("1"), {}, kJaneiro},
        {"a bank account without its work group",
         p,
         "GRUPO_CONTA",
         {},
         kMsgInformeGrupoConta,
         doTipo("1"),
         {},
         kJaneiro},
        {"a bank account numbered 00000001234x",
         p,
         "CONTA",
         u"00000001234x"_s,
         msgCodigoBancarioCaracteres(u"CONTA"_s, u"00000001234x"_s),
         doTipo("1"),
         {},
         kJaneiro},
        {"a bank account repeating another's bank, agency and number",
         p,
         "CONTA",
         numeroPrimeira,
         kMsgContaBancariaRepetidaAlteracao,
         [p, segunda](const QStringList& c) { return campo(c, p, "CODIGO").toInt() == segunda; },
         {},
         kJaneiro},
        {"a revenue account of NREC 123", p, "NREC", u"123"_s, kMsgInformeCodigoReceita, doTipo("2"), {}, kJaneiro},
        {"an extra-budget account of SAGRESREC 123",
         p,
         "SAGRESREC",
         u"123"_s,
         kMsgInformeCodigosExtra,
         [p](const QStringList& c) { return campo(c, p, "EXTRAORC").toInt() != 0; },
         {},
         kJaneiro},
        {"an account of RPEXERCICIO X", p, "RPEXERCICIO", u"X"_s, msgContaEmpenhosAPagar(u"X"_s), {}, {}, kJaneiro},
        {"a bank's fonte of ATIVA X",
         u"FONTE_CONTA"_s,
         "ATIVA",
         u"X"_s,
         msgFonteContaAtiva(u"X"_s, fonte, contaFonte),
         {},
         {},
         kDezembro},
    };
    conferirCasos(b, casos);
}

// December's creditors: a name, the kind, the PIS/PASEP's check digits and
// another creditor's PIS/PASEP.
TEST_F(RegrasCadastrosImportacao, CreditorRowsTheCreditorWindowRefusesAreRefused)
{
    db::Database b;
    ASSERT_NO_FATAL_FAILURE(abrirAnoEmendado(b, u"ano-credores.fdb"_s));
    const QString f = u"FORNECEDOR"_s;
    // A creditor of type 1 with a PIS/PASEP filled in. It serves both to find the creditor for the
    // repeated number and as the filter of the check digit case.
    const auto comPis = [f](const QStringList& c) {
        return campo(c, f, "TIPOCREDOR") == u"1" && !campo(c, f, "PISPASEP").trimmed().isEmpty();
    };
    // Keeps the document of the first matching creditor in the file: once it is filled, the later
    // rows no longer pass the test.
    QString documento;
    for (const QStringList& c : linhasArquivo(conjuntoExportado(b, kDezembro), f, kDezembro))
        if (documento.isEmpty() && comPis(c))
            documento = campo(c, f, "CPFCNPJ");
    ASSERT_FALSE(documento.isEmpty()) << "dezembro sem pessoa física com PIS/PASEP";
    db::Query outro(b);
    // The number must belong to someone other than the creditor about to receive it, or the case
    // would only write back that creditor's own PIS. The name is read along with it because the
    // message ends with the name of the holder.
    outro.setSql(u"select first 1 PISPASEP, NOME from TBFORNEC where PISPASEP is not null and CPFCNPJ <> :d "
                 u"order by CODIGO"_s);
    outro.bind(u"d"_s, documento);
    outro.open();
    ASSERT_FALSE(outro.isEmpty()) << "um só credor com PIS/PASEP";
    const QString pisOutro = outro.field(0).asString().trimmed();
    const QString nomeOutro = outro.field(1).asString().trimmed();
    // These cases give no month and fall on December. In 12345678901 the first ten digits,
    // weighted 3, 2, 9, 8, 7, 6, 5, 4, 3, 2, add up to 231, a multiple of 11, so the check digit
    // would be 0 and the final 1 is refused. The repeated PIS is written to the creditor whose
    // document the query above left out.
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a creditor without name", f, "NOME", {}, msgCampoRecusado(kRotuloNomeCredor)},
        {"a creditor of TIPOCREDOR 9", f, "TIPOCREDOR", u"9"_s, msgCampoRecusado(kRotuloTipoCredor)},
        {"a person of PIS 12345678901", f, "PISPASEP", u"12345678901"_s, kMsgPisInvalido, comPis},
        {"a person with another creditor's PIS", f, "PISPASEP", pisOutro, kMsgPisCadastrado + nomeOutro,
         igual(f, "CPFCNPJ", documento)},
    };
    conferirCasos(b, casos);
}

// January's procurements and participants, December's amendments (every
// month carries them all).
TEST_F(RegrasCadastrosImportacao, ProcurementRowsTheProcurementWindowsRefuseAreRefused)
{
    db::Database b;
    ASSERT_NO_FATAL_FAILURE(abrirAnoEmendado(b, u"ano-licitacoes.fdb"_s));
    const QString l = u"LICITACAO"_s, a = u"ADITIVOLICITACAO"_s;
    // The procurement labels are taken by position in kRotulosLicitacao, so reordering that array
    // changes which message each case expects. Amounts use the decimal comma of the files. The
    // participant's case raises a single row to 99999999,00, meant to carry the sum past the
    // procurement's value on its own. The amendment cases pass kMsgPreenchaAditivo as well, since
    // their message differs from the procurement's.
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a procurement numbered 12345",
         l,
         "NUMERO",
         u"12345"_s,
         msgCampoRecusado(kRotulosLicitacao[0]),
         {},
         {},
         kJaneiro},
        {"a procurement described AB",
         l,
         "DESCRICAO",
         u"AB"_s,
         msgCampoRecusado(kRotulosLicitacao[3]),
         {},
         {},
         kJaneiro},
        {"a procurement without its homologation",
         l,
         "DTHOMOLOG",
         {},
         msgCampoRecusado(kRotulosLicitacao[4]),
         {},
         {},
         kJaneiro},
        {"a procurement of -3 proposals",
         l,
         "QTPROPOSTAS",
         u"-3"_s,
         msgCampoRecusado(kRotulosLicitacao[5]),
         {},
         {},
         kJaneiro},
        {"a procurement of 0,00", l, "VALOR", u"0,00"_s, msgCampoRecusado(kRotulosLicitacao[7]), {}, {}, kJaneiro},
        {"a participant above the procurement's value",
         u"FORNECLICITACAO"_s,
         "VALOR",
         u"99999999,00"_s,
         kMsgSomaSuperaLicitado,
         {},
         {},
         kJaneiro},
        {"an amendment numbered 123456", a, "NUMERO", u"123456"_s,
         msgCampoRecusado(kRotuloNumeroAditivo, kMsgPreenchaAditivo)},
        {"an amendment without its date", a, "DATA", {}, msgCampoRecusado(kRotuloDataAditivo, kMsgPreenchaAditivo)},
    };
    conferirCasos(b, casos);
}

// An amendment without its date was lost: the month's deletion took the
// stored one and the engine refused the file's. The rule refuses the run
// first: the amendment stays as stored.
TEST_F(RegrasCadastrosImportacao, AnAmendmentWithoutItsDateLeavesTheStoredOneInPlace)
{
    db::Database b;
    ASSERT_NO_FATAL_FAILURE(abrirAnoEmendado(b, u"ano-aditivo.fdb"_s));
    const QString a = u"ADITIVOLICITACAO"_s;
    const QString pasta = pasta_->filePath(u"aditivo-sem-data"_s);
    // The damage is done on a copy. The exported set must stay whole, because its row count is the
    // measure at the end of the test.
    copiarConjunto(conjuntoExportado(b, kDezembro), pasta, kDezembro);
    auto linhas = linhasArquivo(pasta, a, kDezembro);
    ASSERT_FALSE(linhas.empty()) << "o ano não tem aditivo";
    // The three columns that identify the amendment are read from the same row that loses its
    // date, so the query before the import and the one after it look at that very amendment.
    const db::Params chave{{u"n"_s, campo(linhas.front(), a, "NUMERO")},
                           {u"l"_s, campo(linhas.front(), a, "LICITACAO")},
                           {u"f"_s, campo(linhas.front(), a, "FORNECEDOR")}};
    const QString sql = u"select DATA from TBADITIVOLICI where NUMERO = :n and LICITACAO = :l and FORNECEDOR = :f"_s;
    const QDate data = b.value(sql, chave).asDate();
    // Needed for the last comparison to mean something: two null dates are equal in Qt, so without
    // a real date to begin with a lost one could pass as unchanged.
    ASSERT_TRUE(data.isValid());
    // Just the date of the first row is emptied; the other columns and rows are written back as
    // they were read, so the refusal can be put down to this one field.
    linhas.front()[indiceCampo(a, "DATA")].clear();
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(a, kDezembro)), linhas);
    const Resultado r = importar(b, kDezembro, pasta);
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::ArquivosRecusados) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(b.value(sql, chave).asDate(), data);
    // Every month's file carries all the amendments, so the untouched December file tells how many
    // the table must still hold. This catches the loss of other amendments, which the date check
    // above would not see.
    EXPECT_EQ(b.value(u"select count(*) from TBADITIVOLICI"_s).asInteger(),
              qint64(linhasArquivo(conjuntoExportado(b, kDezembro), a, kDezembro).size()));
}

// January's works and assets, December's debts (every month carries them
// all).
TEST_F(RegrasCadastrosImportacao, WorkAssetAndDebtRowsTheirWindowsRefuseAreRefused)
{
    db::Database b;
    ASSERT_NO_FATAL_FAILURE(abrirAnoEmendado(b, u"ano-obras.fdb"_s));
    const QString o = u"OBRAS"_s, bens = u"BENS"_s, d = u"DIVIDACONSOLIDADA"_s;
    // The debt messages share a second text, kMsgDividaInvalida, and differ in the label of the
    // field, which is all the cases have to give.
    const auto divida = [](const QString& rotulo) { return msgCampoRecusado(rotulo, kMsgDividaInvalida); };
    // Dates are day first. The work that ends too early is one started on 02/01/2021, given an end
    // on 01/01/2021, one day before. The start of 01/02/2021 is the first of February, just past
    // the January competência. The work number 00011999 splits into 0001 and 1999: it has eight
    // digits, so a check of length and digits alone would let it through.
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a work numbered 00011999",
         o,
         "NUMERO",
         u"00011999"_s,
         u"O número da obra deve ser no format nnnnAAAA. Ex.: 00252021"_s,
         {},
         {},
         kJaneiro},
        {"a work ending before it starts",
         o,
         "DTFINAL",
         u"01/01/2021"_s,
         kMsgDataFinalMenor,
         igual(o, "DTINICIO", u"02/01/2021"_s),
         {},
         kJaneiro},
        {"a work described AB", o, "DESCRICAO", u"AB"_s, msgCampoRecusado(kRotuloDescricaoObra), {}, {}, kJaneiro},
        {"a work of PRAZOCONC 12", o, "PRAZOCONC", u"12"_s, msgCampoRecusado(kRotuloPrazoObra), {}, {}, kJaneiro},
        {"a work started after the competência",
         o,
         "DTINICIO",
         u"01/02/2021"_s,
         msgCampoRecusado(kRotuloInicioObra, kMsgDataInicioCompetencia),
         {},
         {},
         kJaneiro},
        {"an asset without description",
         bens,
         "DESCRICAO",
         {},
         msgCampoRecusado(kRotuloDescricaoBem),
         {},
         {},
         kJaneiro},
        {"an asset without lotação", bens, "LOTACAO", {}, msgCampoRecusado(kRotuloLotacaoBem), {}, {}, kJaneiro},
        {"a debt of 2099", d, "ANO", u"2099"_s, divida(kRotuloAnoDivida)},
        {"a debt of principal -5,00", d, "VALOR_PRINCIPAL", u"-5,00"_s, divida(kRotuloPrincipalDivida)},
        {"a debt without instalments", d, "NUMERO_PARCELAS", {}, divida(kRotuloParcelasDivida)},
        {"a debt of ORIGEM AB", d, "ORIGEM", u"AB"_s, divida(kRotuloOrigemDivida)},
    };
    conferirCasos(b, casos);
}

// January's payroll groups and expense services; December's law, organ,
// programme, action and appropriation, which its special credit names.
TEST_F(RegrasCadastrosImportacao, TableRowsTheirRegistriesRefuseAreRefused)
{
    db::Database b;
    ASSERT_NO_FATAL_FAILURE(abrirAnoEmendado(b, u"ano-tabelas.fdb"_s));
    const QString g = u"GRUPOFOLHA"_s, lei = u"LEI"_s, org = u"ORGAO"_s;
    // Some values look right at first sight. The law 12ab2021 has the eight characters expected,
    // but two are letters. The CPF 12345678901 has eleven digits, but 123456789 calls for the
    // check digits 09, not 01. The percentage is tried on a law of TIPO 0, the budget law, to
    // which that rule applies. The December cases for law, organ, programme, action and
    // appropriation find their rows because the special credit put them in the set.
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a payroll group coded ABC",
         g,
         "CODIGO",
         u"ABC"_s,
         msgCampoRecusado(kRotuloCodigoGrupoFolha),
         {},
         {},
         kJaneiro},
        {"a payroll group of unit 999999",
         g,
         "UND_GESTORA",
         u"999999"_s,
         msgUnidadeGestoraNaoCadastrada(u"999999"_s),
         {},
         {},
         kJaneiro},
        {"an expense service without description",
         u"TIPO_SERVICO"_s,
         "DESCRICAO",
         {},
         msgCampoRecusado(kRotuloDescricaoServico),
         {},
         {},
         kJaneiro},
        {"a law numbered 12ab2021",
         lei,
         "NUMERO",
         u"12ab2021"_s,
         msgCampoRecusado(kRotuloNumeroLei),
         {},
         {},
         kDezembro},
        {"a law without its date", lei, "DATA", {}, msgCampoRecusado(kRotuloDataLei), {}, {}, kDezembro},
        {"a law described ABC", lei, "DESCRICAO", u"ABC"_s, msgCampoRecusado(kRotuloDescricaoLei), {}, {}, kDezembro},
        {"a budget law without its percentage",
         lei,
         "PERCENTUAL",
         u"0,00"_s,
         kMsgInformePercentualLei,
         igual(lei, "TIPO", u"0"_s),
         {},
         kDezembro},
        {"an organ described AB", org, "DESCR", u"AB"_s, msgCampoRecusado(kRotuloDescricaoOrgao), {}, {}, kDezembro},
        {"an organ of work group 12",
         org,
         "GRUPO_CONT",
         u"12"_s,
         msgCampoRecusado(kRotuloGrupoOrgao),
         {},
         {},
         kDezembro},
        {"an organ of CPF 12345678901", org, "CPF", u"12345678901"_s, kMsgCpfInvalido, {}, {}, kDezembro},
        {"a programme without its target public",
         u"PROGRAMA"_s,
         "PUB_ALVO",
         {},
         msgCampoRecusado(kRotuloPublicoPrograma),
         {},
         {},
         kDezembro},
        {"an action of MEDIDA AB",
         u"ACAO"_s,
         "MEDIDA",
         u"AB"_s,
         msgCampoRecusado(kRotuloMedidaAcao),
         {},
         {},
         kDezembro},
        {"an appropriation on subfunction 601",
         u"LOADESPESA"_s,
         "SUBFUNCAO",
         u"601"_s,
         msgCampoRecusado(rotuloCampoDotacao(CampoDotacao::SubFuncao)),
         {},
         {},
         kDezembro},
    };
    conferirCasos(b, casos);
}

// A month that brings a law the year does not hold yet and a decree on it:
// the decree's law is read as the set brings it, and both are stored.
TEST_F(RegrasCadastrosImportacao, ADecreeOnALawItsOwnSetBringsIsStored)
{
    db::Database b;
    ASSERT_NO_FATAL_FAILURE(abrirAnoEmendado(b, u"ano-lei-nova.fdb"_s));
    const QString lei = u"LEI"_s, decreto = u"DECRETO"_s;
    const QString pasta = pasta_->filePath(u"lei-nova"_s);
    copiarConjunto(conjuntoExportado(b, kDezembro), pasta, kDezembro);
    auto leis = linhasArquivo(pasta, lei, kDezembro);
    ASSERT_FALSE(leis.empty()) << "dezembro sem lei";
    const QString velha = campo(leis.front(), lei, "NUMERO");
    // The same year of law, a number the year never had.
    const QString nova = u"9999"_s + velha.right(4);
    ASSERT_EQ(b.value(u"select count(*) from TBLEIS where NUMERO = :n"_s, {{u"n"_s, nova}}).asInteger(), 0);
    // The law is renamed in the file alone. The database still knows the old number, so the new
    // one can be found only in the set being imported.
    for (QStringList& l : leis)
        if (campo(l, lei, "NUMERO") == velha)
            l[indiceCampo(lei, "NUMERO")] = nova;
    auto decretos = linhasArquivo(pasta, decreto, kDezembro);
    // Counts the decrees moved to the new law. The count must be above zero, or the final
    // comparison would hold with no decree at all, and it is also the number the table must show
    // after the import.
    qint64 naNova = 0;
    for (QStringList& d : decretos)
        if (campo(d, decreto, "LEI") == velha) {
            d[indiceCampo(decreto, "LEI")] = nova;
            ++naNova;
        }
    ASSERT_GT(naNova, 0) << "nenhum decreto de dezembro na lei do seu conjunto";
    // Both files are rewritten before the import: with the decrees alone changed, they would name
    // a law found neither in the set nor in the database.
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(lei, kDezembro)), leis);
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(decreto, kDezembro)), decretos);
    const Resultado r = importar(b, kDezembro, pasta);
    EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::ConcluidaSemConferencia)
        << r.log.join(u'\n').toStdString();
    EXPECT_EQ(b.value(u"select count(*) from TBLEIS where NUMERO = :n"_s, {{u"n"_s, nova}}).asInteger(), 1);
    // The decrees are counted by the new law and by the month, so each one renamed in the file
    // must have been stored under December with the number the set gave it.
    EXPECT_EQ(
        b.value(u"select count(*) from TBDECRETO where LEI = :n and MMAA = :m"_s, {{u"n"_s, nova}, {u"m"_s, kDezembro}})
            .asInteger(),
        naNova);
}

} // namespace
