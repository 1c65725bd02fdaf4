// What the month's import says of a set before it deletes anything: a
// refusal names the line of the row that breaks the rule (not the row a
// balance or a reference found wrong after it), a text longer than its
// column reaches the save rules, a required column left empty is refused
// naming file, line and column; and what a round trip brings back is what
// was sent (an amount left null stays null, a CO "0000" stays "0000").
#include "RegrasImportacaoTeste.h"
#include "core/Mensagens.h"
#include "db/Query.h"
#include "execution/LicitacaoEmpenho.h"
#include "execution/TabelaRegrasGravacao.h"
#include "registries/RegrasGravacao.h"

using namespace Qt::StringLiterals;
using namespace tavrin;

namespace {

class RecusasConjuntoImportacao : public test::RegrasImportacaoTeste {
public:
    // The year as the import of `comp` finds it when the months are brought
    // in order: the months from it on deleted, the latest first (a later
    // month names the rows of an earlier one), its set exported before.
    static void somenteAteAntesDe(db::Database& b, const QString& comp)
    {
        conjuntoExportado(b, comp);
        b.atomically([&](db::Transaction& t) {
            for (int mes = 12; mes >= comp.left(2).toInt(); --mes)
                intercambio::excluirDadosCompetencia(b, t, u"%1"_s.arg(mes, 2, 10, QLatin1Char('0')) + comp.mid(2));
        });
    }

    // `coluna` of the line of `arquivo` that `escolher` picks written
    // `valor`, in a copy of the set of `comp` without its record; the
    // line's number (0: none picked).
    static int estragar(db::Database& b, const QString& comp, const QString& pasta, const QString& arquivo,
                        const char* coluna, const QString& valor,
                        const std::function<bool(const std::vector<QStringList>&, std::size_t)>& escolher)
    {
        copiarConjunto(conjuntoExportado(b, comp), pasta, comp);
        auto linhas = linhasArquivo(pasta, arquivo, comp);
        for (std::size_t i = 0; i < linhas.size(); ++i)
            if (escolher(linhas, i)) {
                linhas[i][indiceCampo(arquivo, coluna)] = valor;
                test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(arquivo, comp)), linhas);
                return static_cast<int>(i) + 1;
            }
        return 0;
    }
};

using Escolha = std::function<bool(const std::vector<QStringList>&, std::size_t)>;

Escolha primeira()
{
    return [](const std::vector<QStringList>&, std::size_t i) { return i == 0; };
}

// A payment's withholding that follows another of the same payment.
Escolha segundaRetencao()
{
    return [](const std::vector<QStringList>& l, std::size_t i) {
        const auto c = [&](std::size_t n, const char* nome) {
            return test::RegrasImportacaoTeste::campo(l[n], u"CAIXA"_s, nome);
        };
        return i > 0 && c(i, "RETENCAO") == u"S" && c(i - 1, "RETENCAO") == u"S" &&
               c(i, "CODIGO") == c(i - 1, "CODIGO");
    };
}

Escolha pagamento()
{
    return [](const std::vector<QStringList>& l, std::size_t i) {
        const auto c = [&](const char* nome) { return test::RegrasImportacaoTeste::campo(l[i], u"CAIXA"_s, nome); };
        return c("RD") == u"2" && c("OE") == u"1" && c("TPLANCAMENTO") == u"1";
    };
}

// A row of 0,00 or without a value the windows ask, that a balance or a
// reference would otherwise have blamed on a row next to it or of another
// file: the refusal names the row's own file and line (and, where a rule
// refuses it, the column, the value and the rule's words). Every table as
// it was.
TEST_F(RecusasConjuntoImportacao, ARefusalNamesTheLineOfTheRowThatBreaksTheRule)
{
    struct Caso {
        const char* nome;
        QString competencia;
        QString arquivo;
        const char* coluna;
        QString valor;
        Escolha escolher;
        intercambio::ResultadoImportacao esperado;
        QString depois; // the refusal after "Arquivo …, linha …: ", when a rule's
    };
    using R = intercambio::ResultadoImportacao;
    const QString dezembro = kDezembro, abril = u"042021"_s, janeiro = u"012021"_s;
    const std::vector<Caso> casos = {
        {"a liquidation reversal of 0,00", dezembro, u"ESTORNOLIQUIDACAO"_s, "VALOR", u"0,00"_s, primeira(),
         R::ArquivosRecusados, u"campo VALOR = \"0,00\": "_s},
        {"a withholding of 0,00 after another of its payment", dezembro, u"CAIXA"_s, "VALOR", u"0,00"_s,
         segundaRetencao(), R::ArquivosRecusados, u"campo VALOR = \"0,00\": "_s + kMsgValorDeveSerPositivo},
        {"a restos liquidation of 0,00", abril, u"LIQUIDACAORP"_s, "VALOR", u"0,00"_s, primeira(), R::ArquivosRecusados,
         u"campo VALOR = \"0,00\": "_s},
        // Refused before the deletion, whatever rule names it.
        {"a procurement without its homologation", janeiro, u"LICITACAO"_s, "DTHOMOLOG", QString(), primeira(),
         R::ArquivosRecusados, u"campo DTHOMOLOG = \"\": "_s},
        {"a payment without its account (CHAVE, required)", dezembro, u"CAIXA"_s, "CHAVE", QString(), pagamento(),
         R::ArquivosRecusados,
         u"campo CHAVE = \"\": campo obrigatório vazio: nenhuma janela grava a linha sem ele, e o banco de dados a "
         u"recusaria"_s},
    };
    std::map<QString, std::unique_ptr<db::Database>> anos;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto& b = anos[c.competencia];
        if (!b) {
            b = std::make_unique<db::Database>();
            abrirAno(*b, u"ano-nomeia-%1.fdb"_s.arg(c.competencia));
            if (c.competencia != kDezembro)
                somenteAteAntesDe(*b, c.competencia);
        }
        const auto antes = test::resumoTabelasBanco(*b);
        const QString pasta = pasta_->filePath(u"nomeia"_s);
        const int numero = estragar(*b, c.competencia, pasta, c.arquivo, c.coluna, c.valor, c.escolher);
        ASSERT_GT(numero, 0) << "nenhuma linha de " << c.arquivo.toStdString() << " para mudar";
        const Resultado r = importar(*b, c.competencia, pasta);
        EXPECT_EQ(r.resultado, c.esperado) << r.log.join(u'\n').toStdString();
        const QString prefixo = u"Arquivo %1, linha %2: "_s.arg(nomeArquivo(c.arquivo, c.competencia)).arg(numero);
        bool nomeada = false;
        for (const QString& l : r.log)
            nomeada = nomeada || (c.depois.endsWith(u": ") ? l.startsWith(prefixo + c.depois)
                                  : c.depois.isEmpty()     ? l.startsWith(prefixo)
                                                           : l == prefixo + c.depois);
        EXPECT_TRUE(nomeada) << prefixo.toStdString() << c.depois.toStdString() << "\n"
                             << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(test::resumoTabelasBanco(*b) == antes);
    }
}

// A decree NUMERO of five digits reaches the save rules (a rule of the
// decree's number speaks in its words); without such a rule the readers
// still refuse it, naming the column.
TEST_F(RecusasConjuntoImportacao, ADecreeNumberLongerThanItsColumnReachesTheRules)
{
    const QString fevereiro = u"022021"_s, decreto = u"DECRETO"_s;
    db::Database b;
    abrirAno(b, u"ano-decreto-longo.fdb"_s);
    somenteAteAntesDe(b, fevereiro);
    const auto antes = test::resumoTabelasBanco(b);
    const QString pasta = pasta_->filePath(u"decreto-longo"_s);
    const int numero = estragar(b, fevereiro, pasta, decreto, "NUMERO", u"12345"_s, primeira());
    ASSERT_GT(numero, 0) << "fevereiro sem decreto";
    const QString prefixo = u"Arquivo %1, linha %2: campo NUMERO"_s.arg(nomeArquivo(decreto, fevereiro)).arg(numero);
    const Resultado r = importar(b, fevereiro, pasta);
    EXPECT_NE(r.resultado, intercambio::ResultadoImportacao::Concluida);
    EXPECT_NE(r.resultado, intercambio::ResultadoImportacao::ConcluidaSemConferencia);
    EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(), [&](const QString& l) { return l.startsWith(prefixo); }))
        << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);

    // A rule of four digits for the number, beside the table's: the walk
    // hands it the row as the file brings it.
    const QString mensagem = u"quatro dígitos"_s;
    std::vector<regras::RegraGravacao> comNumero = regras::tabelaRegrasGravacao();
    comNumero.push_back(
        {u"TBDECRETO"_s, u"teste.decreto-quatro-digitos"_s,
         [&mensagem](const regras::ContextoRegra&, const regras::LinhaRegra& l) -> std::optional<regras::FalhaRegra> {
             if (l.texto(u"NUMERO").size() <= 4)
                 return std::nullopt;
             return regras::FalhaRegra{QString(), u"NUMERO"_s, l.texto(u"NUMERO"), mensagem};
         }});
    std::optional<intercambio::FalhaArquivoImportacao> falha;
    b.atomically([&](db::Transaction& t) {
        falha = intercambio::conferirRegrasConjunto(b, t, pasta, kUnidade, fevereiro, {}, comNumero);
    });
    ASSERT_TRUE(falha.has_value());
    EXPECT_EQ(falha->tabela, decreto);
    EXPECT_EQ(falha->linha, numero);
    EXPECT_TRUE(falha->motivo.contains(mensagem)) << falha->motivo.toStdString();
}

// A text longer than its column in a field a rule looks up in the year (a
// commitment's organ and nature, a procurement participant's number): the
// database cannot even compare it, and the import refuses the row before
// deleting anything, naming the file, the line, the column and how much the
// column holds, in Portuguese (never the engine's text). Every table as it
// was.
TEST_F(RecusasConjuntoImportacao, ATextLongerThanItsColumnThatARuleLooksUpIsNamed)
{
    const QString janeiro = u"012021"_s;
    const struct {
        const char* nome;
        QString competencia;
        QString arquivo;
        const char* coluna;
        QString valor;
        int guarda; // the column's length
    } casos[] = {
        {"a commitment's organ of 55 characters", kDezembro, u"EMPENHO"_s, "ORGAO", QString(55, u'0'), 5},
        {"a commitment's nature of 20 digits", kDezembro, u"EMPENHO"_s, "NDESP", QString(20, u'3'), 10},
        {"a procurement participant's number of 40 digits", janeiro, u"FORNECLICITACAO"_s, "NUMERO", QString(40, u'9'),
         0},
    };
    std::map<QString, std::unique_ptr<db::Database>> anos;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto& b = anos[c.competencia];
        if (!b) {
            b = std::make_unique<db::Database>();
            abrirAno(*b, u"ano-texto-longo-%1.fdb"_s.arg(c.competencia));
            if (c.competencia != kDezembro)
                somenteAteAntesDe(*b, c.competencia);
        }
        const auto antes = test::resumoTabelasBanco(*b);
        const QString pasta = pasta_->filePath(u"texto-longo"_s);
        const int numero = estragar(*b, c.competencia, pasta, c.arquivo, c.coluna, c.valor, primeira());
        ASSERT_GT(numero, 0) << "nenhuma linha de " << c.arquivo.toStdString() << " para mudar";
        const Resultado r = importar(*b, c.competencia, pasta);
        EXPECT_EQ(r.resultado, intercambio::ResultadoImportacao::ArquivosRecusados) << r.log.join(u'\n').toStdString();
        const QString prefixo = u"Arquivo %1, linha %2: campo %3 com %4 caracteres: texto longo demais para a coluna, "
                                u"que guarda até "_s.arg(nomeArquivo(c.arquivo, c.competencia))
                                    .arg(numero)
                                    .arg(QString::fromLatin1(c.coluna))
                                    .arg(c.valor.size());
        const QString esperada = c.guarda > 0 ? prefixo + QString::number(c.guarda) : prefixo;
        EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(),
                                [&](const QString& l) { return c.guarda > 0 ? l == esperada : l.startsWith(prefixo); }))
            << esperada.toStdString() << "\n"
            << r.log.join(u'\n').toStdString();
        EXPECT_FALSE(r.log.join(u'\n').contains(u"SQL"_s)) << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(test::resumoTabelasBanco(*b) == antes);
    }
}

// A rule reads another row (a liquidation's commitment) as the year will
// hold it once the import has deleted its competência: a stored row of
// another month keeps its place and its own columns, even when the set
// brings a row under the same key; one of the imported month gives way to
// the set's; a key the year lacks is the set's; a window's row on screen
// stands over the stored one.
TEST_F(RecusasConjuntoImportacao, AStoredRowOfAnotherMonthIsReadAsStoredUnderAKeyTheSetBrings)
{
    db::Database b;
    abrirAno(b, u"ano-linha-guardada.fdb"_s);
    db::Query q(b);
    q.setSql(u"select first 1 NEMP, NDESP, FONTE from TBEMPENHO where MMAA = '112021' order by NEMP"_s);
    q.open();
    ASSERT_FALSE(q.eof()) << "novembro sem empenho";
    const db::Value nemp = q.field(0);
    const QString ndesp = q.field(1).asString().trimmed(), fonte = q.field(2).asString().trimmed();
    q.close();
    ASSERT_NE(ndesp, u"3390390000"_s);
    // What a set brings under a number: another nature and fonte.
    const db::Params trazida = {
        {u"NEMP"_s, nemp}, {u"NDESP"_s, u"3390390000"_s}, {u"FONTE"_s, u"999"_s}, {u"MMAA"_s, u"122021"_s}};
    const QString guardada = ndesp + u'|' + fonte, doConjunto = u"3390390000|999"_s;
    const struct {
        const char* caso;
        QString substituida; // the competência the road deletes; empty: a window
        bool traz;
        db::Value numero;
        QString esperada; // NDESP|FONTE read; empty: nothing
    } casos[] = {
        {"December's import bringing the November number", kDezembro, true, nemp, guardada},
        {"December's import not bringing it", kDezembro, false, nemp, guardada},
        {"November's import bringing it", u"112021"_s, true, nemp, doConjunto},
        {"a window's row on screen", QString(), true, nemp, doConjunto},
        {"December's import bringing a number the year lacks", kDezembro, true, qint64(9999999), doConjunto},
        {"December's import not bringing a number the year lacks", kDezembro, false, qint64(9999999), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        regras::ContextoRegra contexto{b, nullptr, 2021, 12};
        contexto.competenciaSubstituida = c.substituida;
        if (c.traz)
            contexto.trazido = [&trazida](const QString& tabela, const db::Params&) -> const db::Params* {
                return tabela == u"TBEMPENHO" ? &trazida : nullptr;
            };
        const auto lida =
            regras::linhaRegistrada(contexto, u"TBEMPENHO"_s, {{u"NEMP"_s, c.numero}}, {u"NDESP"_s, u"FONTE"_s});
        const QString texto =
            lida ? regras::LinhaRegra(*lida).texto(u"NDESP") + u'|' + regras::LinhaRegra(*lida).texto(u"FONTE")
                 : QString();
        EXPECT_EQ(texto.toStdString(), c.esperada.toStdString());
    }
}

// A commitment after its contract's validity, whose amendment
// extending it comes in the same set: the import takes it as the window
// takes it once the amendment is saved (the last amendment's date is the
// validity's end). The amendment dated on the commitment's day keeps it in;
// the day before leaves it out, and the refusal names its date. The year
// holds no amendment of the contract: the import deletes every amendment
// and brings back the set's.
TEST_F(RecusasConjuntoImportacao, ACommitmentWithinAnAmendmentTheSetBringsPasses)
{
    db::Database b;
    abrirAno(b, u"ano-aditivo.fdb"_s);
    // The year's last month with a commitment on a contract that has an
    // amendment; its latest such commitment.
    db::Query q(b);
    q.setSql(u"select first 1 e.NEMP, e.DATA, e.NUMEROLICI, e.TPLICI, e.UND_GESTORA_LICI, e.FORNECEDOR, e.MMAA "
             u"from TBEMPENHO e where e.TPLICI <> '09' and substring(e.NDESP from 5 for 2) <> '92' and exists "
             u"(select 1 from TBADITIVOLICI a where a.LICITACAO = e.NUMEROLICI and a.TIPOLICI = e.TPLICI and "
             u"a.UND_GESTORA = e.UND_GESTORA_LICI and a.FORNECEDOR = e.FORNECEDOR) "
             u"order by e.MMAA desc, e.DATA desc, e.NEMP"_s);
    q.open();
    if (q.eof())
        GTEST_SKIP() << "nenhum empenho de contrato com aditivo no ano";
    const QDate data = q.field(1).asDate();
    const db::Params contrato = {
        {u"n"_s, q.field(2)}, {u"t"_s, q.field(3)}, {u"u"_s, q.field(4)}, {u"f"_s, q.field(5)}};
    const QString numero = q.field(2).asString().trimmed(), tipo = q.field(3).asString().trimmed();
    const QString comp = q.field(6).asString().trimmed();
    q.close();
    const QString origem = conjuntoExportado(b, comp);
    if (comp != kDezembro)
        somenteAteAntesDe(b, comp);
    const QString doContrato = u" where NUMERO = :n and TIPOLICI = :t and UND_GESTORA = :u and FORNECEDOR = :f"_s;
    // The contract ran until the day before the commitment.
    db::Params validade = contrato;
    validade.emplace_back(u"d"_s, data.addDays(-1));
    b.execute(u"update TBLICIFORNEC set DATA = :d"_s + doContrato, validade);
    b.execute(u"delete from TBADITIVOLICI where LICITACAO = :n and TIPOLICI = :t and UND_GESTORA = :u and "
              u"FORNECEDOR = :f"_s,
              contrato);

    const QString arquivo = u"ADITIVOLICITACAO"_s;
    const QString recusa =
        u"campo DATA = \"%1\": %2"_s.arg(data.toString(u"dd/MM/yyyy"_s), msgVigenciaContrato(numero, tipo));
    const struct {
        const char* caso;
        QDate aditivo; // the date written in the contract's amendments; invalid: as exported
        bool aceito;
    } casos[] = {
        {"the amendments as exported", QDate(), true},
        {"the amendment on the commitment's day", data, true},
        {"the amendment the day before", data.addDays(-1), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString pasta = pasta_->filePath(u"aditivo"_s);
        copiarConjunto(origem, pasta, comp);
        // The participant, when the set brings its procurement, with the
        // contract's validity as the year has it.
        const QString participantes = u"FORNECLICITACAO"_s;
        if (QFile::exists(QDir(pasta).filePath(nomeArquivo(participantes, comp)))) {
            auto fornecedores = linhasArquivo(pasta, participantes, comp);
            for (QStringList& l : fornecedores)
                if (campo(l, participantes, "NUMERO").trimmed() == numero &&
                    campo(l, participantes, "TIPOLICI").trimmed() == tipo &&
                    campo(l, participantes, "FORNECEDOR").trimmed() == contrato[3].second.asString().trimmed())
                    l[indiceCampo(participantes, "DATA")] = data.addDays(-1).toString(u"dd/MM/yyyy"_s);
            test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(participantes, comp)), fornecedores);
        }
        auto linhas = linhasArquivo(pasta, arquivo, comp);
        int doCaso = 0;
        for (QStringList& l : linhas)
            if (campo(l, arquivo, "LICITACAO").trimmed() == numero && campo(l, arquivo, "TIPOLICI").trimmed() == tipo &&
                campo(l, arquivo, "UND_GESTORA").trimmed() == contrato[2].second.asString().trimmed() &&
                campo(l, arquivo, "FORNECEDOR").trimmed() == contrato[3].second.asString().trimmed()) {
                ++doCaso;
                if (c.aditivo.isValid())
                    l[indiceCampo(arquivo, "DATA")] = c.aditivo.toString(u"dd/MM/yyyy"_s);
            }
        ASSERT_GT(doCaso, 0) << "o conjunto não traz o aditivo do contrato";
        test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(arquivo, comp)), linhas);
        std::optional<intercambio::FalhaArquivoImportacao> falha;
        b.atomically([&](db::Transaction& t) {
            falha =
                intercambio::conferirRegrasConjunto(b, t, pasta, kUnidade, comp, {}, regras::tabelaRegrasGravacao());
        });
        if (c.aceito) {
            EXPECT_FALSE(falha) << falha->tabela.toStdString() << " " << falha->motivo.toStdString();
        } else {
            ASSERT_TRUE(falha);
            EXPECT_EQ(falha->tabela, u"EMPENHO"_s);
            EXPECT_EQ(falha->motivo.toStdString(), recusa.toStdString());
        }
    }
}

// December out and back in: the cash amounts the windows leave null (a
// payment's withholding bases, the gross of a row that has none, the restos
// parts) stay null, the others keep their sums. January, into the year as
// its import finds it: the restos a pagar keep their CO "0000".
TEST_F(RecusasConjuntoImportacao, ARoundTripKeepsNullAmountsAndTheRestosCO)
{
    db::Database b;
    abrirAno(b, u"ano-ida-volta-nulos.fdb"_s);
    const auto contagem = [&b] {
        db::Query q(b);
        q.setSql(u"select count(*), count(VIBINSS), count(VIBIRRF), count(VIBRPPS), count(VL_EMP), count(VL_PG_RPP), "
                 u"count(VL_PG_RPNP), sum(VIBINSS), sum(VL_EMP), sum(VALOR) from TBCAIXA where MMAA = :m"_s);
        q.bind(u"m"_s, kDezembro);
        q.open();
        QStringList r;
        for (int i = 0; i < 10; ++i)
            r << (q.field(i).isNull() ? u"<nulo>"_s : q.field(i).asString());
        return r;
    };
    const QStringList antes = contagem();
    // Some amounts null and some not, each.
    ASSERT_NE(antes[1], antes[0]);
    ASSERT_NE(antes[4], antes[0]);
    ASSERT_NE(antes[4], u"0"_s);
    const Resultado r = importar(b, kDezembro, conjuntoExportado(b, kDezembro));
    ASSERT_EQ(r.resultado, intercambio::ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(contagem().join(u' ').toStdString(), antes.join(u' ').toStdString());

    const QString janeiro = u"012021"_s;
    db::Database a;
    abrirAno(a, u"ano-ida-volta-co.fdb"_s);
    const auto co = [&a] {
        db::Query q(a);
        q.setSql(u"select NEMP, ANO, coalesce(CO, '<nulo>') from TBRESTOSAPG order by NEMP, ANO"_s);
        q.open();
        QStringList l;
        for (; !q.eof(); q.next())
            l << q.field(0).asString() + u'|' + q.field(1).asString() + u'|' + q.field(2).asString().trimmed();
        return l;
    };
    const QStringList restos = co();
    ASSERT_GT(
        a.value(u"select count(*) from TBRESTOSAPG where CO = '0000' and MMAA = :m"_s, {{u"m"_s, janeiro}}).asInteger(),
        0)
        << "janeiro sem resto a pagar de CO 0000";
    somenteAteAntesDe(a, janeiro);
    const Resultado j = importar(a, janeiro, conjuntoExportado(a, janeiro));
    ASSERT_EQ(j.resultado, intercambio::ResultadoImportacao::Concluida) << j.log.join(u'\n').toStdString();
    EXPECT_EQ(co().join(u' ').toStdString(), restos.join(u' ').toStdString());
}

} // namespace
