// The journal files. First on a small journal of units of their own
// (executive 207007, its legislative 107007, another executive 208008)
// written straight into the generated 2021: which lines each competência
// sends (month 00 with the other legs in January, month 13 in December, the
// legislative decree and budget-law lines), every field of a line, one
// financial-journal line per entry, 2018 in its code page. Then the journal
// the accounting rebuild writes on the generated year, read back and checked
// against SQL.
#include "AnoGeradoSagres.h"
#include "LeituraSagres.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "core/Windows1252.h"
#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2018.h"
#include "exports/sagres/TSagres2021.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace tavrin::test {

namespace {

const QString kExecutivoDiario = QStringLiteral("207007");
constexpr std::int64_t kPrimeiroNumeroDiario = 97000001;

struct LinhaFixaDiario {
    QString mmaa;
    QString unidade;
    int par;
    int dc;
    QString contabil;
    qint64 reais;
    std::int64_t diarioFin;
    QString historico;
    QString classificacao = {};
};

const QString kHistoricoLongoDiario = QStringLiteral("PAGAMENTO ") + QString(190, u'X');

// In NUMERO order.
const std::vector<LinhaFixaDiario>& linhasFixasDiario()
{
    static const std::vector<LinhaFixaDiario> l = {
        // The year's opening: a bank leg against equity, a receivable
        // against a bank (both legs sent), two accounts never sent, and
        // another unit's pair under the same PAR.
        {"002021", "207007", 1, 1, "111110100", 500, 101, "ABERTURA", "0000777202101001"},
        {"002021", "207007", 1, 2, "237110100", 500, 101, "ABERTURA", "0000888202201002"},
        {"002021", "207007", 2, 1, "113510100", 70, 102, "ABERTURA"},
        {"002021", "207007", 2, 2, "111110200", 70, 103, "ABERTURA"},
        {"002021", "207007", 3, 1, "211110100", 9, 104, "ABERTURA"},
        {"002021", "207007", 3, 2, "237110100", 9, 104, "ABERTURA"},
        {"002021", "208008", 1, 1, "111110100", 999, 105, "ABERTURA"},
        {"002021", "208008", 1, 2, "299999999", 999, 105, "ABERTURA"},
        // January: a commitment's pair on a short account code, the
        // legislative's budget law on a planning account and on another.
        {"012021", "207007", 1, 1, "11111", 40, 201, "EMPENHO", "0000123202102001"},
        {"012021", "207007", 1, 2, "622110000", 40, 201, "EMPENHO", "0000123202102001"},
        {"012021", "107007", 2, 1, "521110000", 60, 202, "LOA 2021"},
        {"012021", "107007", 2, 2, "621100000", 60, 202, "LOA 2021"},
        {"012021", "107007", 3, 1, "111110100", 8, 203, "LOA 2021"},
        {"012021", "107007", 3, 2, "237110100", 8, 203, "LOA 2021"},
        // March: journal numbers 0, 15, 15 and 16; the legislative's decree,
        // its budget law (January only) and another history.
        {"032021", "207007", 1, 1, "111110100", 10, 0, "SEM DIARIO"},
        {"032021", "207007", 1, 2, "621200000", 10, 15, kHistoricoLongoDiario},
        {"032021", "207007", 2, 1, "111110100", 20, 15, "SEGUNDA LINHA DO 15"},
        {"032021", "207007", 2, 2, "621200000", 20, 16, QStringLiteral("A\r\nB")},
        {"032021", "107007", 3, 1, "522120100", 30, 301, "CRÉDITO DO DECRETO 12"},
        {"032021", "107007", 3, 2, "622110000", 30, 301, "CRÉDITO DO DECRETO 12"},
        {"032021", "107007", 4, 1, "521110000", 31, 302, "LOA 2021"},
        {"032021", "107007", 4, 2, "621100000", 31, 302, "LOA 2021"},
        {"032021", "107007", 5, 1, "111110100", 32, 303, "OUTRO"},
        {"032021", "107007", 5, 2, "621100000", 32, 303, "OUTRO"},
        // December and its closing month.
        {"122021", "207007", 1, 1, "111110100", 50, 401, "DEZEMBRO"},
        {"122021", "207007", 1, 2, "621200000", 50, 401, "DEZEMBRO"},
        {"132021", "207007", 1, 1, "621200000", 80, 402, "ENCERRAMENTO"},
        {"132021", "207007", 1, 2, "237110100", 80, 402, "ENCERRAMENTO"},
    };
    return l;
}

// The small journal, written again on every call (a journal rebuild of the
// same process may have taken it away).
db::Database& bancoComDiarioFixo()
{
    db::Database& b = anoGeradoSagres(2021);
    b.execute(QStringLiteral("delete from TBLANCONTABIL where NUMERO >= :n"), {{"n", kPrimeiroNumeroDiario}});
    std::int64_t numero = kPrimeiroNumeroDiario;
    for (const LinhaFixaDiario& l : linhasFixasDiario()) {
        const int mes = l.mmaa.left(2).toInt();
        b.execute(QStringLiteral(R"(insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO,
            DC, VALOR, EXTRA, MMAA, PAR, UND_GESTORA, DIARIO_FIN, CLASSIFIC_DO)
            values (:numero, :contabil, :data, 3, 1, :historico, :dc, :valor, :extra, :mmaa, :par, :unidade, :diario,
                    :classificacao))"),
                  {{"numero", numero},
                   {"contabil", l.contabil},
                   {"data", QDate(2021, std::clamp(mes, 1, 12), 10 + int(numero - kPrimeiroNumeroDiario) % 10)},
                   {"historico", l.historico},
                   {"dc", l.dc},
                   {"valor", Currency::fromUnits(l.reais)},
                   {"extra", l.dc == 1 ? QStringLiteral("1") : QStringLiteral("2")},
                   {"mmaa", l.mmaa},
                   {"par", l.par},
                   {"unidade", l.unidade},
                   {"diario", l.diarioFin},
                   {"classificacao", l.classificacao.isEmpty() ? db::Value() : db::Value(l.classificacao)}});
        ++numero;
    }
    return b;
}

struct ArquivosDiario {
    std::vector<RegistroLido> lancamentos, diario;
    QByteArray bytesLancamentos, bytesDiario;
};

ArquivosDiario escreverDiario(ISagres& g, const QString& nome, Codificacao codificacao)
{
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("diario-") + nome);
    const QString lancamentos = pasta.arquivo(QStringLiteral("LancamentoContabil.txt"));
    const QString diario = pasta.arquivo(QStringLiteral("DiarioFinanceiro.txt"));
    const ResultadoSagres a = g.LancamentoContabil(lancamentos);
    EXPECT_TRUE(a) << a.motivo.toStdString();
    const ResultadoSagres b = g.DiarioFinanceiro(diario);
    EXPECT_TRUE(b) << b.motivo.toStdString();
    return {lerArquivoSagres(lancamentos, layoutLancamentoContabil(), codificacao),
            lerArquivoSagres(diario, layoutDiarioFinanceiro(), codificacao), lerBytes(lancamentos), lerBytes(diario)};
}

// A journal line as "journal number account side amount".
QString resumoLancamentoDiario(const RegistroLido& r)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(r.numero(QStringLiteral("DiarioFinanceiro")).value_or(-1))
        .arg(r.bruto(QStringLiteral("ContaContabil")), r.bruto(QStringLiteral("DebitoCredito")))
        .arg(r.valor(QStringLiteral("Valor")).value_or(Currency()).toPlainString());
}

} // namespace

TEST(DiarioSagres, CadaCompetenciaEnviaSuasLinhas)
{
    db::Database& b = bancoComDiarioFixo();
    struct Caso {
        QString competencia;
        QStringList lancamentos;
        int linhasSelecionadas;
        std::vector<std::int64_t> diarios;
    };
    const std::vector<Caso> casos = {
        // Month 00 of cash and bank accounts only, each leg followed by its
        // other one under its own journal number; the legislative's budget
        // law on a planning account.
        {"012021",
         {"101 111110100 1 500.00", "101 237110100 2 500.00", "102 113510100 1 70.00", "102 111110200 2 70.00",
          "103 111110200 2 70.00", "103 113510100 1 70.00", "201 000011111 1 40.00", "201 622110000 2 40.00",
          "202 521110000 1 60.00", "202 621100000 2 60.00"},
         7,
         {101, 102, 103, 201, 202}},
        // The legislative's decree only.
        {"032021",
         {"0 111110100 1 10.00", "15 621200000 2 10.00", "15 111110100 1 20.00", "16 621200000 2 20.00",
          "301 522120100 1 30.00", "301 622110000 2 30.00"},
         6,
         {15, 16, 301}},
        {"122021",
         {"401 111110100 1 50.00", "401 621200000 2 50.00", "402 621200000 1 80.00", "402 237110100 2 80.00"},
         4,
         {401, 402}},
        {"022021", {}, 0, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.competencia.toStdString());
        TSagres2021 g({&b, c.competencia, kExecutivoDiario});
        const ArquivosDiario a = escreverDiario(g, c.competencia, Codificacao::Utf8);
        QStringList lidos;
        for (const RegistroLido& r : a.lancamentos) {
            lidos << resumoLancamentoDiario(r);
            // Every line under the executive's code, the legislative's too.
            EXPECT_EQ(r.bruto(QStringLiteral("UnidadeGestora")), kExecutivoDiario);
        }
        EXPECT_EQ(lidos, c.lancamentos);
        std::vector<std::int64_t> diarios;
        for (const RegistroLido& r : a.diario)
            diarios.push_back(r.numero(QStringLiteral("DiarioFinanceiro")).value_or(-1));
        EXPECT_EQ(diarios, c.diarios);
        // Rows read, not lines written; no amount kept.
        EXPECT_EQ(contadoresSagres().LancContabil.qtd, c.linhasSelecionadas);
        EXPECT_EQ(contadoresSagres().LancContabil.vl, Currency());
        EXPECT_EQ(contadoresSagres().DiarioFinanceiro.qtd, int(c.diarios.size()));
        // An empty selection is an empty file, not none.
        if (c.lancamentos.isEmpty())
            EXPECT_TRUE(a.bytesLancamentos.isEmpty() && a.bytesDiario.isEmpty());
    }
}

TEST(DiarioSagres, CamposDaLinhaEDoDiario)
{
    db::Database& b = bancoComDiarioFixo();
    TSagres2021 janeiro({&b, QStringLiteral("012021"), kExecutivoDiario});
    const ArquivosDiario jan = escreverDiario(janeiro, QStringLiteral("campos-012021"), Codificacao::Utf8);
    ASSERT_EQ(jan.lancamentos.size(), 10u);
    // The commitment's pieces: budget year, organ, number.
    const RegistroLido& empenho = jan.lancamentos[6];
    EXPECT_EQ(empenho.bruto(QStringLiteral("AnoEmpenho")), QStringLiteral("2021"));
    EXPECT_EQ(empenho.bruto(QStringLiteral("OrgaoEmpenho")), QStringLiteral("02001"));
    EXPECT_EQ(empenho.bruto(QStringLiteral("NumeroEmpenho")), QStringLiteral("0000123"));
    EXPECT_EQ(empenho.bruto(QStringLiteral("Extra")), QStringLiteral("1"));
    EXPECT_EQ(empenho.bruto(QStringLiteral("Brancos")), QString(30, u' '));
    EXPECT_EQ(empenho.bruto(QStringLiteral("Valor")), QStringLiteral("0000000000040,00"));
    // The other leg of an opening line: the row's classification, the
    // counterpart's own EXTRA.
    const RegistroLido& outroLado = jan.lancamentos[1];
    EXPECT_EQ(outroLado.bruto(QStringLiteral("AnoEmpenho")) + outroLado.bruto(QStringLiteral("OrgaoEmpenho")) +
                  outroLado.bruto(QStringLiteral("NumeroEmpenho")),
              QStringLiteral("2021010010000777"));
    EXPECT_EQ(outroLado.bruto(QStringLiteral("Extra")), QStringLiteral("2"));
    // No classification: 16 blanks.
    const RegistroLido& semClassificacao = jan.lancamentos[8];
    EXPECT_EQ(semClassificacao.bruto(QStringLiteral("AnoEmpenho")) +
                  semClassificacao.bruto(QStringLiteral("OrgaoEmpenho")) +
                  semClassificacao.bruto(QStringLiteral("NumeroEmpenho")),
              QString(16, u' '));

    TSagres2021 marco({&b, QStringLiteral("032021"), kExecutivoDiario});
    const ArquivosDiario mar = escreverDiario(marco, QStringLiteral("campos-032021"), Codificacao::Utf8);
    ASSERT_EQ(mar.diario.size(), 3u);
    // Entry 15 by its first line: date, kinds and a history cut to 150.
    const RegistroLido& quinze = mar.diario[0];
    EXPECT_EQ(quinze.bruto(QStringLiteral("DiarioFinanceiro")), QStringLiteral("00000015"));
    EXPECT_EQ(quinze.data(QStringLiteral("Data")), QDate(2021, 3, 15));
    EXPECT_EQ(quinze.bruto(QStringLiteral("Tipo")) + quinze.bruto(QStringLiteral("TipoMovimento")),
              QStringLiteral("31"));
    EXPECT_EQ(quinze.bruto(QStringLiteral("Historico")), kHistoricoLongoDiario.left(150));
    EXPECT_EQ(mar.diario[1].bruto(QStringLiteral("Historico")), QStringLiteral("A B") + QString(147, u' '));

    // 2018: the same lines, in Windows-1252.
    TSagres2018 marco2018({&b, QStringLiteral("032021"), kExecutivoDiario});
    const ArquivosDiario mar2018 = escreverDiario(marco2018, QStringLiteral("campos-2018"), Codificacao::Windows1252);
    EXPECT_EQ(textoWindows1252(mar2018.bytesLancamentos), QString::fromUtf8(mar.bytesLancamentos));
    EXPECT_EQ(textoWindows1252(mar2018.bytesDiario), QString::fromUtf8(mar.bytesDiario));
    EXPECT_TRUE(QString::fromUtf8(mar.bytesDiario).contains(QStringLiteral("CRÉDITO DO DECRETO 12")));
}

// The journal the rebuild writes on the generated year, for the generated
// unit: January with its opening lines, an ordinary month, December.
TEST(DiarioSagres, AnoGeradoConfereComSql)
{
    // A copy of its own: the rebuild refuses what other tests add to the
    // shared year (an account without its PCASP code).
    QTemporaryDir pasta;
    db::Database b;
    abrirCopiaAnoGeradoSagres(b, pasta.filePath(QStringLiteral("diario.fdb")), 2021);
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    const ResultadoGeracao gerado = gerarLancamentosContabeis(b, ModoGeracao::AteCompetencia, Competencia(12, 2021));
    ASSERT_FALSE(gerado.falhou) << gerado.texto.toStdString();
    // The competência's lines of the unit and the legislative's decrees; in
    // January the opening lines of cash and bank accounts and the
    // legislative's budget law on planning accounts, in December the closing
    // month.
    const auto selecao = [](const QString& competencia) {
        const QString s = QStringLiteral(R"(
            from TBLANCONTABIL l
           where (l.MMAA = :c %1)
             and (l.UND_GESTORA = :ug or (l.UND_GESTORA = :leg and (l.HISTORICO like '%DECRETO%' %2))))");
        if (competencia.startsWith(u"01"))
            return s.arg(QStringLiteral("or (l.MMAA = '002021' and (l.CONTABIL starting with '111' or l.CONTABIL "
                                        "starting with '1135' or l.CONTABIL starting with '1212106'))"),
                         QStringLiteral("or (l.HISTORICO starting with 'LOA' and substring(l.CONTABIL from 1 for 5) "
                                        "in ('51211', '51221', '52111', '52112', '52211', '61210', '61220', "
                                        "'62110', '62211'))"));
        return s.arg(competencia.startsWith(u"12") ? QStringLiteral("or l.MMAA = '132021'") : QString(), QString());
    };
    const auto somar = [&](const QString& sql, const QString& competencia) {
        db::Query q(b);
        q.setSql(sql);
        q.bind(QStringLiteral("c"), competencia);
        q.bind(QStringLiteral("ug"), kUnidadeSagres);
        q.bind(QStringLiteral("leg"), QStringLiteral("1") + kUnidadeSagres.mid(1));
        q.open();
        return SomaSelecao{q.field(0).asInt(), q.field(1).asCurrency()};
    };
    for (const QString& competencia : {QStringLiteral("012021"), QStringLiteral("032021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        TSagres2021 g({&b, competencia, kUnidadeSagres});
        const ArquivosDiario a = escreverDiario(g, QStringLiteral("gerado-") + competencia, Codificacao::Utf8);
        const SomaSelecao linhas =
            somar(QStringLiteral("select count(*), sum(l.VALOR)") + selecao(competencia), competencia);
        // In January each opening line brings its other leg.
        const SomaSelecao abertura = somar(QStringLiteral("select count(*), sum(l.VALOR)") + selecao(competencia) +
                                               QStringLiteral(" and l.MMAA = '002021'"),
                                           competencia);
        EXPECT_GT(linhas.linhas, 0);
        EXPECT_EQ(abertura.linhas > 0, competencia == u"012021");
        EXPECT_EQ(int(a.lancamentos.size()), linhas.linhas + abertura.linhas);
        EXPECT_EQ(contadoresSagres().LancContabil.qtd, linhas.linhas);
        // Debits and credits of the file balance, and sum to the journal's.
        Currency debito, credito;
        std::set<std::int64_t> numeros;
        for (const RegistroLido& r : a.lancamentos) {
            (r.bruto(QStringLiteral("DebitoCredito")) == u"1" ? debito : credito) +=
                r.valor(QStringLiteral("Valor")).value();
            if (const std::int64_t n = r.numero(QStringLiteral("DiarioFinanceiro")).value(); n != 0)
                numeros.insert(n);
        }
        EXPECT_EQ(debito, credito);
        EXPECT_EQ(debito + credito, linhas.valor + abertura.valor);
        // One financial-journal line per entry the journal file names.
        std::set<std::int64_t> diarios;
        for (const RegistroLido& r : a.diario)
            EXPECT_TRUE(diarios.insert(r.numero(QStringLiteral("DiarioFinanceiro")).value()).second);
        EXPECT_EQ(diarios, numeros);
        EXPECT_EQ(somar(QStringLiteral("select count(distinct l.DIARIO_FIN), 0") + selecao(competencia) +
                            QStringLiteral(" and l.DIARIO_FIN > 0"),
                        competencia)
                      .linhas,
                  int(a.diario.size()));
    }
}

} // namespace tavrin::test
