// What the month's import says of a set before it deletes anything: a
// refusal names the line of the row that breaks the rule (not the row a
// balance or a reference found wrong after it), a text longer than its
// column reaches the save rules, a required column left empty is refused
// naming file, line and column; and what a round trip brings back is what
// was sent (an amount left null stays null, a CO "0000" stays "0000").
#include "RegrasImportacaoTeste.h"
#include "core/Mensagens.h"
#include "db/Query.h"
#include "execution/TabelaRegrasGravacao.h"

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
