// The budget files: those of the small generated years read back by their
// tables and summed against SQL over the same rows, then the cases of the
// credit codes, the acts, the revenue forecast, the proposal and the
// registered-in-competência filter on small fixtures added to those years
// (and taken away again).
#include "AnoGeradoSagres.h"
#include "LeituraSagres.h"
#include "PastaArquivosTeste.h"

#include "db/Query.h"
#include "exports/sagres/BalanceteSagres.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2018.h"
#include "exports/sagres/TSagres2021.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// Adds up one amount field of the records read back. A record whose field gives no amount counts
// as zero, and so does an empty list, so a caller comparing totals checks first that there are
// records at all.
Currency soma(const std::vector<RegistroLido>& linhas, const char* campo = "Valor")
{
    Currency total;
    for (const RegistroLido& r : linhas)
        total += r.valor(QString::fromLatin1(campo)).value_or(Currency());
    return total;
}

// Gives one text per record in file order, repeats included, so that a comparison with a list
// checks the order and the number of lines too. Callers that want distinct codes remove the
// duplicates themselves.
QStringList campos(const std::vector<RegistroLido>& linhas, const char* campo)
{
    QStringList l;
    for (const RegistroLido& r : linhas)
        l << r.texto(QString::fromLatin1(campo));
    return l;
}

// Builds the generator through the factory, which gets nothing but this context. The competência
// (two digits of month, four of year) is thus what tells it the year's rules. The database goes in
// by address, not as a copy.
std::unique_ptr<ISagres> gerador(db::Database& banco, const QString& competencia, int versao = kVersaoReceitaPadrao)
{
    ContextoSagres c{&banco, competencia, kUnidadeSagres};
    c.versaoReceita = versao;
    return criarGeradorSagres(c);
}

// A month of the year without decrees or letters, for the fixtures.
QString mesSemAtos(db::Database& banco, int ano)
{
    // Goes from December back and stops at the first month in which decrees and letters together
    // count zero, so the fixtures can later delete by month without touching generated rows.
    for (int mes = 12; mes >= 1; --mes) {
        // MMAA is compared as text, so the month needs its leading zero: month 3 of 2019 gives
        // "032019".
        const QString c = QStringLiteral("%1%2").arg(mes, 2, 10, QChar(u'0')).arg(ano);
        if (banco
                .value(QStringLiteral("select (select count(*) from TBDECRETO where MMAA = :c) + "
                                      "(select count(*) from TBREMANEJAMENTO where MMAA = :c) from RDB$DATABASE"),
                       {{"c", c}})
                .asInt() == 0)
            return c;
    }
    // Empty when each of the twelve months has acts; preparar asserts on it, as the fixtures would
    // have no month of their own.
    return {};
}

// The month of the year with the most decree rows.
QString mesComMaisDecretos(db::Database& banco)
{
    // The second sort key settles ties, so the same rows give the same month on each run. A year
    // without decrees ends as an empty text, which the caller asserts against.
    return banco.value(QStringLiteral("select first 1 MMAA from TBDECRETO group by MMAA order by count(*) desc, MMAA"))
        .asString();
}

// The proposal of the next year: the year's appropriations and forecasts
// again, the first appropriation proposed at zero; gone at the end.
class Proposta {
public:
    // The rows have to be copied before the update, which looks for the lowest SEQUENCIA among the
    // rows of the new year. For 2019 the proposal is written under ANOLOA "2020". VL_LEIATUAL is
    // not among the copied columns, so nothing here gives the proposal an amount of the law.
    Proposta(db::Database& banco, int ano) : banco_(banco), y1_(QString::number(ano + 1))
    {
        const db::Params p{{"ano", QString::number(ano)}, {"y1", y1_}};
        banco_.execute(QStringLiteral(R"(
insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA, DATALAN,
                           OV, FS, ANOLOA, SEQUENCIA)
select CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA, DATALAN, OV, FS, :y1, SEQUENCIA
  from TBLOADESPESAS where ANOLOA = :ano)"),
                       p);
        banco_.execute(QStringLiteral(R"(
insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, ANOLOA, UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC)
select CODIGO, VL_PROPOSTA, :y1, UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC from TBLOARECEITA where ANOLOA = :ano)"),
                       p);
        // One appropriation at zero makes the two readings differ: the sum of the proposal leaves
        // it out, while the list of units still has to hold its organ.
        banco_.execute(QStringLiteral("update TBLOADESPESAS set VL_PROPOSTA = 0 where ANOLOA = :y1 and SEQUENCIA = "
                                      "(select min(SEQUENCIA) from TBLOADESPESAS where ANOLOA = :y1)"),
                       {{"y1", y1_}});
    }
    // Runs at the end of the test's scope, also when an ASSERT leaves the test early, so the
    // shared database goes back to one year. It deletes by year alone, so the database must hold
    // no rows of that next year of its own.
    ~Proposta()
    {
        banco_.execute(QStringLiteral("delete from TBLOADESPESAS where ANOLOA = :y1"), {{"y1", y1_}});
        banco_.execute(QStringLiteral("delete from TBLOARECEITA where ANOLOA = :y1"), {{"y1", y1_}});
    }

private:
    // A reference, so the database has to outlive this object.
    db::Database& banco_;
    // The proposal's year as text, since ANOLOA is compared with text parameters.
    QString y1_;
};

} // namespace

// The parameter is the exercise year. The fixture keeps no state; the test body makes its
// database, folder and proposal itself.
class ArquivosOrcamentoAno : public ::testing::TestWithParam<int> {};

// Writes the budget files for January and for the proposal, then reads them back through their
// layouts and compares them with SQL over the same rows. The last part repeats this for the month
// with the most decrees, since January need not have a credit change.
TEST_P(ArquivosOrcamentoAno, JaneiroEPropostaLidosDeVoltaESomados)
{
    const int ano = GetParam();
    const QString a = QString::number(ano);
    const QString y1 = QString::number(ano + 1);
    db::Database& banco = anoGeradoSagres(ano);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("orcamento-%1").arg(ano));
    // Has to stand before the PLOA files are written, as they take their rows from the year after
    // the competência, and has to live until the last query on that year below.
    const Proposta proposta(banco, ano);
    const auto g = gerador(banco, QStringLiteral("01") + a);
    auto arquivo = [&](const char* nome) { return pasta.arquivo(QString::fromLatin1(nome)); };
    // Reads with the UTF-8 codec, which fits the years this test runs for; 2018's revenue forecast
    // is read as Windows-1252 further down.
    auto ler = [&](const char* nome, const RecordLayout& l) {
        return lerArquivoSagres(arquivo(nome), l, Codificacao::Utf8);
    };

    // The ten files are written while this list is built, in the order shown, before the first
    // result is checked. EXPECT with the name and reason lets one failing file be reported without
    // hiding the others.
    for (const auto& [nome, feito] : std::vector<std::pair<const char*, ResultadoSagres>>{
             {"UnidadeOrcamentaria", g->UnidadeOrcamentaria(arquivo("UnidadeOrcamentaria.txt"), std::nullopt)},
             {"Programas", g->Programas(arquivo("Programas.txt"), std::nullopt)},
             {"Acao", g->Acao(arquivo("Acao.txt"), std::nullopt)},
             {"Dotacao", g->Dotacao(arquivo("Dotacao.txt"), std::nullopt)},
             {"ReceitaPrevista", g->ReceitaPrevista(arquivo("ReceitaPrevista.txt"))},
             {"PloaUnidade", g->PLOAUnidadeOrcamentaria(arquivo("PloaUnidadeOrcamentaria.txt"))},
             {"PloaPrograma", g->PLOAPrograma(arquivo("PloaPrograma.txt"))},
             {"PloaAcao", g->PLOAAcao(arquivo("PloaAcao.txt"))},
             {"PloaDotacao", g->PLOADotacao(arquivo("PloaDotacao.txt"))},
             {"PloaReceita", g->PLOAReceitaPrevista(arquivo("PloaReceitaPrevista.txt"))}})
        EXPECT_TRUE(feito) << nome << ": " << feito.motivo.toStdString();

    // The units, programmes and actions of the law, each at least once.
    const auto unidades = ler("UnidadeOrcamentaria.txt", layoutUnidadeOrcamentaria());
    // Programmes and actions are read from files already written above; nothing is generated again
    // from here to the credit changes.
    const auto programas = ler("Programas.txt", layoutProgramas());
    const auto acoes = ler("Acao.txt", layoutAcao());
    // Counts the different codes of one column among the year's appropriations that have an amount
    // in the law; a null VL_LEIATUAL keeps a row out, a zero does not.
    auto distintos = [&](const char* coluna) {
        return banco
            .value(QStringLiteral("select count(distinct %1) from TBLOADESPESAS where ANOLOA = :a and VL_LEIATUAL "
                                  "is not null")
                       .arg(QString::fromLatin1(coluna)),
                   {{"a", a}})
            .asInt();
    };
    // An organ may come in more than one line, so the repeats go before the count is compared with
    // SQL's distinct count.
    QStringList orgaos = campos(unidades, "Orgao");
    orgaos.removeDuplicates();
    EXPECT_EQ(orgaos.size(), distintos("ORGAO"));
    QStringList codigos = campos(programas, "Programa");
    codigos.removeDuplicates();
    // At least, not exactly: the file may hold programmes beyond those of the law's
    // appropriations, which an equality would refuse.
    EXPECT_GE(codigos.size(), distintos("PROGRAMA"));
    codigos = campos(acoes, "Acao");
    codigos.removeDuplicates();
    // An action can be sent without an appropriation of the law behind it, as 9802 is in
    // AcaoRegistradaAntesDaCompetenciaNaoVai, so the law's count is a lower bound.
    EXPECT_GE(codigos.size(), distintos("ACAO"));
    for (const RegistroLido& r : acoes)
        EXPECT_TRUE(QStringList({"0", "1", "2"}).contains(r.texto(QStringLiteral("TipoAcao"))));

    // The law's appropriations above zero, and the proposal's.
    auto somaSql = [&](const char* coluna, const QString& anoLoa) {
        return banco
            .value(QStringLiteral("select coalesce(sum(%1), 0) from TBLOADESPESAS where ANOLOA = :a and %1 > 0")
                       .arg(QString::fromLatin1(coluna)),
                   {{"a", anoLoa}})
            .asCurrency();
    };
    const auto dotacoes = ler("Dotacao.txt", layoutDotacao());
    // Without this check an empty file and an empty selection would both add up to zero and the
    // comparison below would pass on nothing.
    ASSERT_FALSE(dotacoes.empty());
    EXPECT_EQ(soma(dotacoes), somaSql("VL_LEIATUAL", a));
    const auto propostas = ler("PloaDotacao.txt", layoutPloaDotacao());
    ASSERT_FALSE(propostas.empty());
    EXPECT_EQ(soma(propostas), somaSql("VL_PROPOSTA", y1));
    // The generator was made for January of the year, yet the proposal's lines carry the year
    // after: "2020" for competência "012019".
    EXPECT_EQ(propostas.front().texto(QStringLiteral("Exercicio")), y1);
    // The appropriation proposed at zero keeps its organ in the proposal's units.
    const QString orgaoZero =
        banco
            .value(QStringLiteral("select first 1 ORGAO from TBLOADESPESAS where ANOLOA = :y1 and VL_PROPOSTA = 0"),
                   {{"y1", y1}})
            .asString()
            .trimmed();
    // A filter on amounts above zero, right for the appropriations file, would be wrong for the
    // units: an organ whose proposal is zero is still declared.
    EXPECT_TRUE(
        campos(ler("PloaUnidadeOrcamentaria.txt", layoutPloaUnidadeOrcamentaria()), "Orgao").contains(orgaoZero));
    EXPECT_FALSE(ler("PloaPrograma.txt", layoutPloaPrograma()).empty());
    EXPECT_FALSE(ler("PloaAcao.txt", layoutPloaAcao()).empty());

    // The forecast of the edition in use, every unit's.
    const auto receitas = ler("ReceitaPrevista.txt", layoutReceitaPrevista());
    ASSERT_FALSE(receitas.empty());
    // %1 is the amount column, so one text serves the law and the proposal. The join keeps the
    // revenue codes of one edition, and unlike somaSql there is no condition above zero: negative
    // forecasts, the deductions, belong in the sum.
    const QString somaReceita =
        QStringLiteral("select coalesce(sum(l.%1), 0) from TBLOARECEITA l join TBRECEITA r on r.CODIGO = l.CODIGO "
                       "where r.VERSAO = :v and l.ANOLOA = :a");
    EXPECT_EQ(soma(receitas),
              banco.value(somaReceita.arg(QStringLiteral("VL_LEIATUAL")), {{"v", kVersaoReceitaPadrao}, {"a", a}})
                  .asCurrency());
    const auto receitasPloa = ler("PloaReceitaPrevista.txt", layoutPloaReceitaPrevista());
    // The proposal's forecast has the same selection, with the other amount column and the next
    // year.
    EXPECT_EQ(soma(receitasPloa),
              banco.value(somaReceita.arg(QStringLiteral("VL_PROPOSTA")), {{"v", kVersaoReceitaPadrao}, {"a", y1}})
                  .asCurrency());

    // The credit changes and acts of the busiest month.
    const QString mes = mesComMaisDecretos(banco);
    // With no month the next generator would have no competência, so the test stops here and says
    // why.
    ASSERT_FALSE(mes.isEmpty()) << "the generated year has no decree: its credit changes go unchecked";
    // A generator is tied to the competência of its context, so another month needs another
    // generator.
    const auto gm = gerador(banco, mes);
    ASSERT_TRUE(gm->AtualizacaoOrcamentatia(arquivo("AtualizacaoOrcamentaria.txt"), std::nullopt, pasta.caminho()));
    ASSERT_TRUE(gm->Decretos(arquivo("DecretoseOficios.txt"), std::nullopt));
    const auto atualizacoes = ler("AtualizacaoOrcamentaria.txt", layoutAtualizacaoOrcamentaria());
    // The counter is read from the shared counters and not from the generator, so it has to be
    // looked at before another run of the same file replaces it.
    EXPECT_GE(contadoresSagres().AtuOrc.qtd, 1);
    // "1" is a decree and "2" a letter, as DecretosEOficios shows with its acts 911 and 55.
    for (const RegistroLido& r : atualizacoes)
        EXPECT_TRUE(QStringList({"1", "2"}).contains(r.texto(QStringLiteral("TipoAto"))));
    EXPECT_FALSE(ler("DecretoseOficios.txt", layoutDecretosOficios()).empty());
}

// 2018 is left out: its proposal operations write no file, which Proposta2018NadaEscreve checks on
// its own.
INSTANTIATE_TEST_SUITE_P(Anos, ArquivosOrcamentoAno, ::testing::Values(2019, 2020, 2021));

// Calls linhasCredito directly, without a database, so that each row of the table isolates one
// rule for the credit codes and their order.
TEST(ArquivosOrcamento, CodigosDeCredito)
{
    const Currency cem = Currency::fromUnits(100), zero;
    // One call and the codes it must give, in order. With type "S" the four amounts sf, ea, ad and
    // oc give "02", "03", "04" and "01"; with type "E" they give "07", "09", "08" and "06". An
    // amount at zero gives no line.
    struct Caso {
        const char* tipo;
        // In the cases an expense code that starts with "91" takes the place of the split by
        // amounts: two amounts of 100 under "919011" give the single code "05".
        const char* ndesp;
        // Changes the code of ad from "04" to "13" under type "S", and that of type "A" from "11"
        // to "12". Under type "E" the code stays "08" even when it is true.
        bool lei56;
        Currency sf, ea, ad, oc;
        // Empty means no line at all, as for a type "S" with its four amounts at zero, or for the
        // unknown type "Z" whatever its amounts.
        QStringList codigos;
    };
    // clang-format off
    const Caso casos[] = {
        {"S", "319011", true,  cem,  zero, cem,  zero, {"02", "13"}},
        {"S", "319011", false, cem,  cem,  cem,  cem,  {"02", "03", "04", "01"}},
        {"S", "919011", true,  cem,  zero, cem,  zero, {"05"}},
        {"E", "919011", false, cem,  zero, zero, zero, {"05"}},
        {"A", "919011", false, zero, zero, zero, zero, {"11"}},
        {"A", "919011", true,  zero, zero, zero, zero, {"12"}},
        {"X", "339030", true,  zero, zero, zero, zero, {"10"}},
        {"E", "449052", true,  cem,  cem,  cem,  cem,  {"07", "09", "08", "06"}},
        {"S", "319011", false, zero, zero, zero, zero, {}},
        {"Z", "319011", false, cem,  cem,  cem,  cem,  {}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.ndesp);
        QStringList codigos;
        // The total of 400 is the same in all cases, since only the codes are compared here; the
        // amounts that go with them are checked by AtualizacaoOrcamentariaPorDecreto.
        for (const LinhaCredito& l : linhasCredito(QString::fromLatin1(c.tipo), QString::fromLatin1(c.ndesp), c.lei56,
                                                   Currency::fromUnits(400), c.sf, c.ea, c.ad, c.oc))
            codigos << l.codigo;
        EXPECT_EQ(codigos, c.codigos);
    }
}

// Decree rows, letters and laws of one month without acts, gone at the end.
class AtosDoMes : public ::testing::Test {
protected:
    // Has to come first in a test: it sets the database, the free month and the codes that the
    // helpers below use. A second call replaces them, and TearDown cleans just the last month
    // prepared, so add rows after the last call.
    void preparar(int ano)
    {
        // Set before the checks below, so that TearDown has a database to clean even when one of
        // them fails.
        banco_ = &anoGeradoSagres(ano);
        mes_ = mesSemAtos(*banco_, ano);
        ASSERT_FALSE(mes_.isEmpty());
        db::Query q(*banco_);
        // Borrows a real appropriation of the exporting unit, so the acts point to an organ,
        // programme and action that exist and that belong to the unit being exported.
        q.setSql(QStringLiteral("select first 1 l.* from TBLOADESPESAS l join TBORGAO o on o.CODIGO = l.ORGAO "
                                "where o.UND_GESTORA = :ug and l.ANOLOA = :a"));
        q.bind(QStringLiteral("ug"), kUnidadeSagres);
        q.bind(QStringLiteral("a"), QString::number(ano));
        q.open();
        ASSERT_FALSE(q.eof());
        // NDESP stays out of the list because the acts bring their own: the credit code depends on
        // it.
        for (const char* c : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "FONTE"})
            dotacao_[QString::fromLatin1(c)] = q.field(QString::fromLatin1(c)).asString();
    }
    void TearDown() override
    {
        // Null when the test never reached preparar, and then there is nothing to remove.
        if (!banco_)
            return;
        // Deleting by month is enough and exact, since mesSemAtos chose a month that had neither
        // decrees nor letters.
        banco_->execute(QStringLiteral("delete from TBDECRETO where MMAA = :m"), {{"m", mes_}});
        banco_->execute(QStringLiteral("delete from TBREMANEJAMENTO where MMAA = :m"), {{"m", mes_}});
        // Laws carry no month, so they go by number. A fixture that registers a law under a number
        // outside these two deletes has to be added here.
        banco_->execute(QStringLiteral("delete from TBLEIS where NUMERO starting with 'T'"));
        banco_->execute(QStringLiteral("delete from TBLEIS where NUMERO in ('7', '12')"));
    }
    // Takes the month text apart: "112019" and day 10 give 10 November 2019. The free month may be
    // any of the twelve, so a test should ask for days that exist in all of them.
    QDate dia(int d) const { return QDate(mes_.mid(2).toInt(), mes_.left(2).toInt(), d); }
    // Inserts one decree dated the 10th, with amounts in whole units. The four parts and the total
    // are stored as given, without being made to agree: a type "A" decree has its parts at zero
    // and its amount in the total alone.
    void decreto(const char* numero, const char* tipo, const char* ndesp, const char* lei, int sf, int ea, int ad,
                 int oc, int total)
    {
        db::Params p{{"numero", QString::fromLatin1(numero)},
                     {"ano", mes_.mid(2)},
                     {"data", dia(10)},
                     {"ndesp", QString::fromLatin1(ndesp)},
                     {"tipo", QString::fromLatin1(tipo)},
                     {"valor", Currency::fromUnits(total)},
                     {"sf", Currency::fromUnits(sf)},
                     {"ea", Currency::fromUnits(ea)},
                     {"ad", Currency::fromUnits(ad)},
                     {"oc", Currency::fromUnits(oc)},
                     {"mmaa", mes_},
                     {"lei", QString::fromLatin1(lei)}};
        // The keys are column names in capitals, while the statement's parameters are in small
        // letters, so ORGAO is bound as :orgao.
        for (const auto& [k, v] : dotacao_)
            p.emplace_back(k.toLower(), v);
        banco_->execute(QStringLiteral(R"(
insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, TIPO, VALOR, VALOR_SF,
                       VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR)
values (:numero, :ano, :data, :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, :fonte, :tipo, :valor, :sf,
        :ea, :ad, :oc, :mmaa, :data, :lei, '1'))"),
                        p);
    }
    // codigo is the row's own key and numero the letter's number, so two calls with different
    // codes and one number make the two rows of a single letter. The expense code and the amount
    // of 50 are fixed, as no test varies them.
    void oficio(int codigo, const char* numero, const char* tipo, int d)
    {
        db::Params p{{"codigo", codigo}, {"tipo", QString::fromLatin1(tipo)},    {"ano", mes_.mid(2)}, {"data", dia(d)},
                     {"mmaa", mes_},     {"oficio", QString::fromLatin1(numero)}};
        for (const auto& [k, v] : dotacao_)
            p.emplace_back(k.toLower(), v);
        banco_->execute(QStringLiteral(R"(
insert into TBREMANEJAMENTO (CODIGO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANO, VALOR, DATA,
                             MMAA, OPERADOR, DATACAD, OFICIO)
values (:codigo, :tipo, :orgao, :funcao, :subfuncao, :programa, :acao, '3190110000', :fonte, :ano, 50, :data, :mmaa,
        '1', :data, :oficio))"),
                        p);
    }
    // The law is dated the first of the month, before the decrees on the 10th. The kind decides
    // its use: 6 changes the credit codes of a decree, 0 is the budget law a letter is written
    // under.
    void lei(const char* numero, int tipo)
    {
        banco_->execute(QStringLiteral("insert into TBLEIS (NUMERO, DATA, TIPO, DESCRICAO, DATACAD, OPERADOR) values "
                                       "(:n, :d, :t, 'LEI DE TESTE', :d, '1')"),
                        {{"n", QString::fromLatin1(numero)}, {"d", dia(1)}, {"t", tipo}});
    }
    // Stays null until preparar runs; TearDown relies on that.
    db::Database* banco_ = nullptr;
    // Month and year as six digits, the form of the MMAA columns and of the generator's
    // competência.
    QString mes_;
    // Column name in capitals to its code in the borrowed appropriation, without NDESP.
    std::map<QString, QString> dotacao_;
};

TEST_F(AtosDoMes, AtualizacaoOrcamentariaPorDecreto)
{
    preparar(2019);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("atualizacao-2019"));
    const QString arquivo = pasta.arquivo(QStringLiteral("AtualizacaoOrcamentaria.txt"));
    // No rows: no file, done.
    ASSERT_TRUE(gerador(*banco_, mes_)->AtualizacaoOrcamentatia(arquivo, std::nullopt, pasta.caminho()));
    // From 2019 a month without credit changes leaves no file behind, though the operation itself
    // reports success.
    EXPECT_FALSE(QFile::exists(arquivo));

    lei("T6", 6);
    // 901 has two parts of 100 and gives two lines, "02" and "13", the latter because T6 is of
    // kind 6. 902 starts with "91" and gives one "05" of 100. 903 and 904 give "12" with 30 and
    // "11" with 20. 905 has its parts at zero and gives no line, so its total of 10 appears
    // nowhere.
    decreto("901", "S", "3190110000", "T6", 100, 0, 100, 0, 200);
    decreto("902", "S", "9190110000", "T6", 60, 0, 40, 0, 100);
    decreto("903", "A", "9190110000", "T6", 0, 0, 0, 0, 30);
    decreto("904", "A", "9190110000", "T0", 0, 0, 0, 0, 20);
    decreto("905", "S", "3190110000", "T0", 0, 0, 0, 0, 10);
    ASSERT_TRUE(gerador(*banco_, mes_)->AtualizacaoOrcamentatia(arquivo, std::nullopt, pasta.caminho()));
    // Counts lines, not decrees: two of 901 and one each of 902, 903 and 904.
    EXPECT_EQ(contadoresSagres().AtuOrc.qtd, 5);
    const auto linhas = lerArquivoSagres(arquivo, layoutAtualizacaoOrcamentaria(), Codificacao::Utf8);
    EXPECT_EQ(campos(linhas, "TipoCredito"), (QStringList{"02", "13", "05", "12", "11"}));
    EXPECT_EQ(campos(linhas, "NumeroAto"), (QStringList{"901", "901", "902", "903", "904"}));
    EXPECT_EQ(soma(linhas), Currency::fromUnits(100 + 100 + 100 + 30 + 20));
    EXPECT_EQ(linhas.front().texto(QStringLiteral("UnidadeGestora")), kUnidadeSagres);
}

// A month without credit changes: from 2019 the run writes no budget-update
// file and names it among the files not written, while the appropriations
// go even without a line (a legislative unit without organs has none in 2019).
TEST_F(AtosDoMes, AtualizacaoSemLinhaNaoEscritaEDitaNaMensagem)
{
    // Goes through the whole run rather than the single operation, because the message on the file
    // not written is put together there.
    for (int ano = 2019; ano <= 2021; ++ano) {
        SCOPED_TRACE(ano);
        preparar(ano);
        PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("atualizacao-vazia-%1").arg(ano));
        PedidoBalancete p;
        p.pasta = pasta.caminho();
        p.unidadeGestora = kUnidadeSagres;
        p.competencia = mes_;
        p.inicio = dia(1);
        // First day plus a month less a day gives the last day whatever the month's length: 1
        // November ends in 30 November.
        p.fim = dia(1).addMonths(1).addDays(-1);
        p.marcadas = {linhaCaixa(QStringLiteral("AtualizacaoOrcamentatia"))};
        // The run names its files by unit, last day of the period and operation; for December 2019
        // this gives "20100131122019AtualizacaoOrcamentaria.txt".
        const QString nome =
            kUnidadeSagres + p.fim.toString(u"ddMMyyyy") + QStringLiteral("AtualizacaoOrcamentaria.txt");
        const ResultadoBalancete r = gerarBalanceteSagres(*banco_, *gerador(*banco_, mes_), p, {});
        // A file left out for want of lines is no error: the result stays good and the name goes
        // into naoEscritos.
        EXPECT_TRUE(r.ok()) << r.mensagem().toStdString();
        EXPECT_EQ(r.naoEscritos, QStringList{nome});
        // The message's lines are separated by a carriage return, so it is split to find the
        // notice as a whole line and not as part of another.
        EXPECT_TRUE(r.mensagem().split(u'\r').contains(kMsgArquivosNaoEscritosSagres.arg(nome)))
            << r.mensagem().toStdString();
        // With the one marked file not written, the message must not claim that files were
        // generated.
        EXPECT_FALSE(r.mensagem().contains(kMsgArquivosGerados)) << r.mensagem().toStdString();
        EXPECT_TRUE(pasta.nomes().isEmpty()) << pasta.nomes().join(u' ').toStdString();
    }
    preparar(2019);
    // Another unit over the same month: no organ belongs to it, so no appropriation can be
    // selected, and the context is built by hand because gerador fixes the exporting unit.
    const ContextoSagres legislativo{banco_, mes_, QStringLiteral("109999")};
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("dotacao-vazia"));
    const QString dotacao = pasta.arquivo(QStringLiteral("Dotacao.txt"));
    ASSERT_TRUE(criarGeradorSagres(legislativo)->Dotacao(dotacao, std::nullopt));
    ASSERT_TRUE(QFile::exists(dotacao));
    // Present with no bytes, the opposite of the budget update, which is not created at all when
    // it has no lines.
    EXPECT_EQ(QFileInfo(dotacao).size(), 0);
}

TEST_F(AtosDoMes, AtualizacaoVazia2018EOficiosDoMes)
{
    preparar(2018);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("atualizacao-2018"));
    const QString arquivo = pasta.arquivo(QStringLiteral("AtualizacaoOrcamentaria.txt"));
    // 2018's monthly capture sends the file even empty.
    ASSERT_TRUE(gerador(*banco_, mes_)->AtualizacaoOrcamentatia(arquivo, std::nullopt, pasta.caminho() + u'/'));
    ASSERT_TRUE(QFile::exists(arquivo));
    // The same empty month that from 2019 leaves no file gives a file of zero bytes in 2018.
    EXPECT_EQ(lerBytes(arquivo).size(), 0);

    // A letter's rows: "14" for the giving appropriation, "15" for the receiving.
    oficio(9001, "77", "A", 5);
    oficio(9002, "77", "S", 5);
    ASSERT_TRUE(gerador(*banco_, mes_)->AtualizacaoOrcamentatia(arquivo, std::nullopt, pasta.caminho() + u'/'));
    const auto linhas = lerArquivoSagres(arquivo, layoutAtualizacaoOrcamentaria(), Codificacao::Utf8);
    EXPECT_EQ(campos(linhas, "TipoCredito"), (QStringList{"15", "14"}));
    // Both lines carry act kind "2", since they come from a letter and not from a decree.
    EXPECT_EQ(campos(linhas, "TipoAto"), (QStringList{"2", "2"}));
}

TEST_F(AtosDoMes, DecretosEOficios)
{
    preparar(2019);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("decretos-2019"));
    const QString arquivo = pasta.arquivo(QStringLiteral("DecretoseOficios.txt"));
    // None: a 0-byte file.
    ASSERT_TRUE(gerador(*banco_, mes_)->Decretos(arquivo, std::nullopt));
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(lerBytes(arquivo).size(), 0);

    // No budget law of kind 0 (the generated year's own is made a PPA law
    // here): the letter's law is blanks, the line whole.
    ASSERT_EQ(banco_->execute(QStringLiteral("update TBLEIS set TIPO = 1 where TIPO = 0")), 1);
    // The later date goes on the row with the lower code, so that taking the first row (the 12th)
    // can be told from taking the earliest date (the 4th).
    oficio(9101, "55", "A", 12);
    oficio(9102, "55", "S", 4);
    decreto("911", "S", "3190110000", "T0", 10, 0, 0, 0, 10);
    ASSERT_TRUE(gerador(*banco_, mes_)->Decretos(arquivo, std::nullopt));
    auto linhas = lerArquivoSagres(arquivo, layoutDecretosOficios(), Codificacao::Utf8);
    // One line for the decree and one for the letter, though the letter has two rows.
    ASSERT_EQ(linhas.size(), 2u);
    // bruto gives the field as it stands in the file, so this checks the width of eight as well: a
    // missing law must not shift the fields after it.
    EXPECT_EQ(linhas[1].bruto(QStringLiteral("Lei")), QStringLiteral("        "));

    // Laws "7" and "12" of kind 0: "12" comes first as text; the letter
    // over two dates is dated by its first row.
    lei("7", 0);
    lei("12", 0);
    ASSERT_TRUE(gerador(*banco_, mes_)->Decretos(arquivo, std::nullopt));
    linhas = lerArquivoSagres(arquivo, layoutDecretosOficios(), Codificacao::Utf8);
    ASSERT_EQ(linhas.size(), 2u);
    // The decree comes before the letter, which the checks by index below depend on.
    EXPECT_EQ(campos(linhas, "TipoAto"), (QStringList{"1", "2"}));
    EXPECT_EQ(linhas[0].texto(QStringLiteral("NumeroAto")), QStringLiteral("911"));
    // The decree keeps the law named in its own row; the kind 0 laws just registered serve the
    // letter alone.
    EXPECT_EQ(linhas[0].texto(QStringLiteral("Lei")), QStringLiteral("T0"));
    EXPECT_EQ(linhas[1].texto(QStringLiteral("NumeroAto")), QStringLiteral("55"));
    // Compared as text "12" stands before "7", where a comparison as numbers would choose 7.
    EXPECT_EQ(linhas[1].texto(QStringLiteral("Lei")), QStringLiteral("12"));
    EXPECT_EQ(linhas[1].data(QStringLiteral("Data")), dia(12));
}

TEST(ArquivosOrcamento, ReceitaPrevistaDeducoesZeroEFundeb)
{
    // The two years write a deduction's sign differently, so the same three forecasts are tried in
    // both.
    for (const int ano : {2019, 2018}) {
        SCOPED_TRACE(ano);
        db::Database& banco = anoGeradoSagres(ano);
        const QString a = QString::number(ano);
        // Two codes of the edition in use of their own national codes.
        const QString deducao = QStringLiteral("1999999901"), zerado = QStringLiteral("1999999902");
        // Both test codes are registered with CODIGOSTN equal to their own code, so the lines of
        // the deduction are found in the file by that same text.
        const QString stn = deducao;
        // The national code is registered for the year and the unit's code for the edition; the
        // latter names the former in CODIGOSTN.
        for (const QString& c : {deducao, zerado}) {
            banco.execute(QStringLiteral("insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values "
                                         "(:c, 'RECEITA DE TESTE', 'S', :a)"),
                          {{"c", c}, {"a", a}});
            banco.execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, ACEITA, VERSAO) values "
                                         "(:c, 'RECEITA DE TESTE', :c, 'S', :v)"),
                          {{"c", c}, {"v", kVersaoReceitaPadrao}});
        }
        auto prever = [&](const QString& codigo, int tipo, int valor) {
            banco.execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_LEIATUAL, ANOLOA, UND_GESTORA, FONTE, "
                                         "TIPO_LANC, VERSAO_REC) values (:c, :v, :a, :ug, '001', :t, :ver)"),
                          {{"c", codigo},
                           {"v", Currency::fromUnits(valor)},
                           {"a", a},
                           {"ug", kUnidadeSagres},
                           {"t", tipo},
                           {"ver", kVersaoReceitaPadrao}});
        };
        // Two kinds of entry on one code, -1000 under kind 1 and 500 under kind 3, and an amount
        // of zero on the other code.
        prever(deducao, 1, -1000);
        prever(deducao, 3, 500);
        prever(zerado, 1, 0);
        PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("receita-prevista-%1").arg(ano));
        const QString arquivo = pasta.arquivo(QStringLiteral("ReceitaPrevista.txt"));
        const ResultadoSagres feito = gerador(banco, QStringLiteral("01") + a)->ReceitaPrevista(arquivo);
        // The rows go before the result is checked, since a failing ASSERT would leave the test
        // and keep them in a database that other tests share.
        for (const char* tabela : {"TBLOARECEITA", "TBRECEITA", "TBRECEITA_STNTCE"})
            banco.execute(QStringLiteral("delete from %1 where CODIGO in (:c1, :c2)").arg(QString::fromLatin1(tabela)),
                          {{"c1", deducao}, {"c2", zerado}});
        ASSERT_TRUE(feito) << feito.motivo.toStdString();
        const auto linhas = lerArquivoSagres(arquivo, layoutReceitaPrevista(),
                                             ano == 2018 ? Codificacao::Windows1252 : Codificacao::Utf8);
        // Holds pointers into linhas, so that vector must not change while they are in use.
        std::vector<const RegistroLido*> nossas;
        for (const RegistroLido& r : linhas)
            if (r.texto(QStringLiteral("CodigoReceita")) == stn)
                nossas.push_back(&r);
        // The two kinds stay in two lines; adding them into one of -500 would fail here.
        ASSERT_EQ(nossas.size(), 2u);
        // Both forms are 16 characters wide: 2018 drops the sign and fills with a zero, while 2019
        // puts the minus in the first place and has one zero less.
        EXPECT_EQ(nossas[0]->bruto(QStringLiteral("Valor")),
                  ano == 2018 ? QStringLiteral("0000000001000,00") : QStringLiteral("-000000001000,00"));
        EXPECT_EQ(nossas[1]->bruto(QStringLiteral("TipoLancamento")), QStringLiteral("3"));
        EXPECT_EQ(nossas[1]->valor(QStringLiteral("Valor")), Currency::fromUnits(500));
    }
}

TEST(ArquivosOrcamento, Proposta2018NadaEscreve)
{
    db::Database& banco = anoGeradoSagres(2018);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("ploa-2018"));
    // Takes the 2018 class itself instead of going through the factory, as the point is what that
    // class does with the proposal.
    TSagres2018 g(ContextoSagres{&banco, QStringLiteral("012018"), kUnidadeSagres});
    EXPECT_TRUE(g.PLOAAcao(pasta.arquivo(QStringLiteral("PloaAcao.txt"))));
    EXPECT_TRUE(g.PLOADotacao(pasta.arquivo(QStringLiteral("PloaDotacao.txt"))));
    EXPECT_TRUE(g.PLOAReceitaPrevista(pasta.arquivo(QStringLiteral("PloaReceitaPrevista.txt"))));
    // The operations report success, so the empty folder is what shows that they wrote nothing.
    EXPECT_EQ(pasta.nomes(), QStringList());
}

TEST(ArquivosOrcamento, AcaoRegistradaAntesDaCompetenciaNaoVai)
{
    db::Database& banco = anoGeradoSagres(2021);
    const QString orgao = banco
                              .value(QStringLiteral("select first 1 CODIGO from TBORGAO where UND_GESTORA = :ug"),
                                     {{"ug", kUnidadeSagres}})
                              .asString();
    // Registers an action and a decree of March 2021 that uses it. The action's code also serves
    // as the decree's number, so one list of two codes removes both kinds of row afterwards.
    auto acao = [&](const char* codigo, QDate cadastro) {
        banco.execute(QStringLiteral("insert into TBACAO (CODIGO, TIPO, DESCR, DATACAD) values (:c, 'P', 'ACAO DE "
                                     "TESTE', :d)"),
                      {{"c", QString::fromLatin1(codigo)}, {"d", cadastro}});
        // Copies an appropriation of the unit and replaces the action, so the remaining codes of
        // the decree exist.
        banco.execute(QStringLiteral(R"(
insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, TIPO, VALOR, VALOR_SF,
                       VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR)
select first 1 :c, '2021', '2021-03-10', ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, :c, NDESP, FONTE, 'E', 10, 10, 0, 0, 0,
       '032021', '2021-03-10', 'T', '1' from TBLOADESPESAS where ORGAO = :o and ANOLOA = '2021')"),
                      {{"c", QString::fromLatin1(codigo)}, {"o", orgao}});
    };
    // Both actions have a decree in March; the registration date is what tells them apart: 15
    // February is before competência "032021", 2 March is inside it.
    acao("9801", QDate(2021, 2, 15));
    acao("9802", QDate(2021, 3, 2));
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("filtro-competencia"));
    const QString arquivo = pasta.arquivo(QStringLiteral("Acao.txt"));
    const ResultadoSagres feito = gerador(banco, QStringLiteral("032021"))->Acao(arquivo, std::nullopt);
    // Removed before the ASSERT, so that a failed run does not leave the actions in the shared
    // 2021 database.
    banco.execute(QStringLiteral("delete from TBDECRETO where NUMERO in ('9801', '9802')"));
    banco.execute(QStringLiteral("delete from TBACAO where CODIGO in ('9801', '9802')"));
    ASSERT_TRUE(feito) << feito.motivo.toStdString();
    const QStringList acoes = campos(lerArquivoSagres(arquivo, layoutAcao(), Codificacao::Utf8), "Acao");
    EXPECT_FALSE(acoes.contains(QStringLiteral("9801")));
    EXPECT_TRUE(acoes.contains(QStringLiteral("9802")));
}

} // namespace tavrin::test

namespace tavrin::test {

// A programme whose appropriations lie, in organ order, in organs of the
// units P, Q and P again (an autarchy and a fund): 2019 writes it for the
// exporting unit and again at each change of unit; from 2020 once per unit.
TEST(ArquivosOrcamento, ProgramaPorUnidadeDasDotacoes)
{
    for (const int ano : {2019, 2020}) {
        SCOPED_TRACE(ano);
        db::Database& banco = anoGeradoSagres(ano);
        const QString a = QString::number(ano);
        // In organ order the units are 301001, 401001, 301001 and 201001. The return to 301001
        // separates writing at a change of unit from writing once per unit.
        const std::pair<const char*, const char*> orgaos[] = {
            {"97001", "301001"}, {"97002", "401001"}, {"97003", "301001"}, {"97004", "201001"}};
        banco.execute(QStringLiteral("insert into TBPROGRAMA (CODIGO, DESCR, TIPO, OBJMILENIO) values ('9701', "
                                     "'PROGRAMA DE TESTE', 1, 107)"));
        for (const auto& [orgao, unidade] : orgaos) {
            banco.execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, UND_GESTORA) "
                                         "values (:o, 'ORGAO DE TESTE', 1, 'N', :u)"),
                          {{"o", QString::fromLatin1(orgao)}, {"u", QString::fromLatin1(unidade)}});
            // The appropriation is a copy of one of the year's with the organ and programme
            // replaced, so the four rows differ in their organ alone.
            banco.execute(QStringLiteral(R"(
insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA, VL_LEIATUAL,
                           OV, FS, ANOLOA)
select first 1 CONTROLE, :o, FUNCAO, SUBFUNCAO, '9701', ACAO, NDESP, FONTE, 10, 10, OV, FS, ANOLOA
  from TBLOADESPESAS where ANOLOA = :a)"),
                          {{"o", QString::fromLatin1(orgao)}, {"a", a}});
        }
        PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("programa-unidades-%1").arg(ano));
        const QString arquivo = pasta.arquivo(QStringLiteral("Programas.txt"));
        const ResultadoSagres feito = gerador(banco, QStringLiteral("01") + a)->Programas(arquivo, std::nullopt);
        // Cleaned before the result is checked; the prefix '9700' covers the organs 97001 to
        // 97004.
        banco.execute(QStringLiteral("delete from TBLOADESPESAS where PROGRAMA = '9701'"));
        banco.execute(QStringLiteral("delete from TBORGAO where CODIGO starting with '9700'"));
        banco.execute(QStringLiteral("delete from TBPROGRAMA where CODIGO = '9701'"));
        ASSERT_TRUE(feito) << feito.motivo.toStdString();
        QStringList unidades;
        for (const RegistroLido& r : lerArquivoSagres(arquivo, layoutProgramas(), Codificacao::Utf8))
            if (r.texto(QStringLiteral("Programa")) == u"9701") {
                unidades << r.texto(QStringLiteral("UnidadeGestora"));
                // The stored 107 goes out as "07", in a field of two characters.
                EXPECT_EQ(r.bruto(QStringLiteral("ObjetivoMilenio")), QStringLiteral("07"));
                // The programme was inserted without an objective, and the field still has to fill
                // its 150 characters.
                EXPECT_EQ(r.bruto(QStringLiteral("Objetivo")), QString(150, u' '));
            }
        // In 2019 the exporting unit 201001 comes first, then 301001, 401001 and 301001 again; the
        // fourth organ, of 201001 itself, adds no line. In 2020 the second 301001 is gone.
        const QStringList esperadas = ano == 2019 ? QStringList{"201001", "301001", "401001", "301001"}
                                                  : QStringList{"201001", "301001", "401001"};
        EXPECT_EQ(unidades, esperadas);
    }
}

} // namespace tavrin::test
