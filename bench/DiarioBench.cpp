// The journal rebuild on a generated year (the generator's large preset, or
// a part of it): the year rebuilt up to December twice (the second deletes a
// full journal), then the floor in the same database: that journal deleted
// and as many journal-shaped lines inserted through one kept statement, in
// one transaction, rolled back. A third rebuild, untimed, records every
// statement it sends; the raw client then runs them again (the selects, the
// delete and the inserts, in one transaction rolled back), and the selects
// alone. It prints the lines, the rebuilds' and each generator's seconds,
// the floor, the replays, the ratios and the peak memory; then,
// untimed, whether the two rebuilds wrote the same journal, each bank
// account's journal balance beside its cash balance, and the journal check.
// With --comparar-indices the four journal indexes no reader needs (NUMERO,
// PCONTAS, PCONTAS_EXTRA, UND_GESTORA) are created and everything timed is
// measured again, beside the first figures.
// Usage: diario_bench [--banco ano.fdb] [--divisor N] [--semente N] [--versao-receita N] [--comparar-indices]
// A database given is copied into a temporary folder first (the benchmark
// writes); without one, the year is generated there.
#include "GeradorAno.h"

#include "accounting/lancamentos/ConferenciaDiario.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "AnoMedido.h"
#include "ClienteCru.h"
#include "Medicao.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "db/Database.h"
#include "shell/ConsultasSaldo.h"
#include "shell/CriacaoBancoAno.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr int kReconstrucoes = 2;
// Lines read back to shape the floor's rows, cycled with new numbers.
constexpr int kAmostraPiso = 20000;

// Each bank account's journal balance (its PCASP account's lines that name
// it), its opening rows and its cash balance at the end of the year.
const QString kSqlSaldosBancos = QStringLiteral(R"(
select p.CODIGO, p.CONTABIL_PCASP,
       (select coalesce(sum(case when l.DC = 1 then l.VALOR else -l.VALOR end), 0) from TBLANCONTABIL l
         where l.PCONTAS = p.CODIGO and l.CONTABIL = p.CONTABIL_PCASP),
       (select coalesce(sum(c.VALOR), 0) from TBCAIXA c where c.RD = 0 and c.OE = 0 and c.CODCONTA = p.CODIGO) -
       (select coalesce(sum(c.VALOR), 0) from TBCAIXA c where c.RD = 0 and c.OE = 0 and c.CHAVE = p.CODIGO
           and c.CODCONTA <> p.CODIGO)
  from TBPCONTAS p where p.TIPOCONTA = '1' order by p.CODIGO)");

// The journal's columns in the order the engine's insert binds them.
const QString kColunas = QStringLiteral(
    "NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, REFERENCIA, DC, VALOR, EXTRA, PCONTAS, PCONTAS_EXTRA, "
    "MMAA, PAR, UND_GESTORA, DIARIO_FIN, CLASSIFIC_DO, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, "
    "MSC_FS, MSC_AI, MSC_ES");
constexpr int kNumeroColunas = 27;

const char* const kIndicesDispensaveis[][2] = {
    {"IDX_TBLANCONTABIL_NUMERO", "NUMERO"},
    {"IDX_TBLANCONTABIL_PCONTAS", "PCONTAS"},
    {"IDX_TBLANCONTABIL_PCONTAS_EXTRA", "PCONTAS_EXTRA"},
    {"IDX_TBLANCONTABIL_UND_GESTORA", "UND_GESTORA"},
};

// The generators of the table, each timed into `tempos` (milliseconds by name).
std::vector<GeradorLancamentos> cronometrados(std::map<QString, double>& tempos)
{
    std::vector<GeradorLancamentos> r = geradoresLancamentos();
    for (GeradorLancamentos& g : r) {
        g.gerar = [gerar = g.gerar, &total = tempos[g.nome]](GeracaoMes& mes) {
            QElapsedTimer t;
            t.start();
            gerar(mes);
            total += ms(t);
        };
    }
    return r;
}

// Every column of every line, month by month in NUMERO order, hashed (a
// month at a time: a query holds its rows).
QByteArray resumoDiario(db::Database& banco)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QStringList meses;
    {
        db::Query q(banco);
        q.setSql(QStringLiteral("select distinct MMAA from TBLANCONTABIL"));
        q.open();
        for (; !q.eof(); q.next())
            meses << q.field(0).asString();
    }
    std::sort(meses.begin(), meses.end(),
              [](const QString& a, const QString& b) { return a.mid(2) + a.left(2) < b.mid(2) + b.left(2); });
    for (const QString& mes : meses) {
        db::Query q(banco);
        q.setSql(QStringLiteral("select * from TBLANCONTABIL where MMAA = :mmaa order by NUMERO"));
        q.bind(QStringLiteral("mmaa"), mes);
        q.open();
        for (; !q.eof(); q.next()) {
            const std::size_t colunas = q.columns().size();
            for (std::size_t i = 0; i < colunas; ++i) {
                h.addData(q.field(int(i)).asString().toUtf8());
                h.addData(QByteArrayView("\x1f", 1));
            }
            h.addData(QByteArrayView("\n", 1));
        }
    }
    return h.result().toHex().left(16);
}

struct Medida {
    int linhas = 0;
    std::vector<double> reconstrucoes;
    std::map<QString, std::vector<double>> geradores;
    std::vector<QByteArray> resumos;
    double apagar = 0, inserir = 0;
    // A rebuild's statements run again by the raw client: all of them, and
    // the selects alone.
    PisoArquivo comandos, selects;
    long picoKiB = 0;
    double piso() const { return apagar + inserir; }
    double razao() const { return piso() > 0 ? mediana(reconstrucoes) / piso() : 0; }
    double razaoComandos() const { return comandos.ms > 0 ? mediana(reconstrucoes) / comandos.ms : 0; }
    double razaoSelects() const { return selects.ms > 0 ? mediana(reconstrucoes) / selects.ms : 0; }
};

// The floor: the rebuilt journal deleted and as many lines of its shape
// inserted by one kept statement in one transaction, rolled back.
void medirPiso(db::Database& banco, Medida& m)
{
    std::vector<std::vector<db::Value>> amostra;
    {
        db::Query q(banco);
        q.setSql(
            QStringLiteral("select first %1 %2 from TBLANCONTABIL order by NUMERO").arg(kAmostraPiso).arg(kColunas));
        q.open();
        for (; !q.eof(); q.next()) {
            std::vector<db::Value> linha;
            for (int i = 0; i < kNumeroColunas; ++i)
                linha.push_back(q.field(i));
            amostra.push_back(std::move(linha));
        }
    }
    if (amostra.empty())
        return;
    db::Transaction t(banco);
    QElapsedTimer r;
    r.start();
    banco.execute(QStringLiteral("delete from TBLANCONTABIL"), {}, &t);
    m.apagar = ms(r);
    r.restart();
    db::Query insercao(banco, &t);
    insercao.setSql(QStringLiteral("insert into TBLANCONTABIL (%1) values (%2)")
                        .arg(kColunas, QStringList(kNumeroColunas, QStringLiteral("?")).join(QStringLiteral(", "))));
    for (int n = 0; n < m.linhas; ++n) {
        const std::vector<db::Value>& linha = amostra[std::size_t(n) % amostra.size()];
        insercao.bind(0, db::Value(static_cast<long long>(n + 1)));
        for (int i = 1; i < kNumeroColunas; ++i)
            insercao.bind(i, linha[std::size_t(i)]);
        insercao.exec();
    }
    m.inserir = ms(r);
    t.rollback();
}

Medida medir(db::Database& banco, const QString& caminho, const QString& gravacao)
{
    Medida m;
    for (int i = 0; i < kReconstrucoes; ++i) {
        zerarPico();
        std::map<QString, double> porGerador;
        const std::vector<GeradorLancamentos> geradores = cronometrados(porGerador);
        QElapsedTimer r;
        r.start();
        const ResultadoGeracao resultado =
            gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, Competencia(12, 2021), geradores);
        m.reconstrucoes.push_back(ms(r));
        if (resultado.falhou)
            throw std::runtime_error(resultado.texto.toStdString());
        m.linhas = resultado.linhas;
        for (const auto& [nome, t] : porGerador)
            m.geradores[nome].push_back(t);
        m.picoKiB = std::max(m.picoKiB, picoKiB());
        m.resumos.push_back(resumoDiario(banco));
    }
    {
        SentencasEmArquivo gravadas(banco, gravacao);
        const ResultadoGeracao resultado =
            gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, Competencia(12, 2021));
        gravadas.parar();
        if (resultado.falhou)
            throw std::runtime_error(resultado.texto.toStdString());
    }
    // Each replay on the journal as a rebuild finds it: the versions the
    // last rebuild (or replay, rolled back) left behind collected first.
    const auto recolher = [&] { banco.value(QStringLiteral("select count(*) from TBLANCONTABIL")); };
    recolher();
    m.selects = pisoCruArquivo(caminho, gravacao, true);
    recolher();
    m.comandos = pisoCruArquivo(caminho, gravacao, false);
    recolher();
    QFile::remove(gravacao);
    medirPiso(banco, m);
    return m;
}

QString segundos(double ms)
{
    return QString::number(ms / 1000, 'f', 1);
}

void escreverMedida(const QString& indices, const Medida& m)
{
    QStringList reconstrucoes;
    for (double t : m.reconstrucoes)
        reconstrucoes << segundos(t);
    escrever(QStringLiteral("Índices do diário: %1\n").arg(indices));
    escrever(QStringLiteral("  %1 linhas; reconstruções até dezembro: %2 s; piso %3 s (apagar %4 s, inserir %5 s); "
                            "razão %6; pico de memória %7 MiB\n")
                 .arg(m.linhas)
                 .arg(reconstrucoes.join(QStringLiteral(" s e ")))
                 .arg(segundos(m.piso()), segundos(m.apagar), segundos(m.inserir))
                 .arg(m.razao(), 0, 'f', 2)
                 .arg(m.picoKiB / 1024));
    escrever(QStringLiteral("  os %1 comandos de uma reconstrução (os selects, a exclusão e as inserções), repetidos "
                            "pelo cliente: %2 s; reconstrução / comandos %3 (meta: até 2)\n")
                 .arg(m.comandos.sentencas)
                 .arg(segundos(m.comandos.ms))
                 .arg(m.razaoComandos(), 0, 'f', 2));
    escrever(QStringLiteral("  só os %1 selects: %2 s (%3 linhas); reconstrução / selects %4\n")
                 .arg(m.selects.sentencas)
                 .arg(segundos(m.selects.ms))
                 .arg(m.selects.linhas)
                 .arg(m.razaoSelects(), 0, 'f', 1));
    escrever(QStringLiteral("  Por gerador (mediana, s):\n"));
    for (const GeradorLancamentos& g : geradoresLancamentos()) {
        const auto it = m.geradores.find(g.nome);
        escrever(QStringLiteral("    %1 %2\n")
                     .arg(g.nome, -45)
                     .arg(segundos(it == m.geradores.end() ? 0 : mediana(it->second)), 7));
    }
    escrever(QStringLiteral("  As duas reconstruções escreveram o mesmo diário: %1\n")
                 .arg(m.resumos.size() == 2 && m.resumos[0] == m.resumos[1] ? QStringLiteral("sim")
                                                                            : QStringLiteral("NÃO")));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    lerOpcoesAnoMedido(
        opcoes, app, QStringLiteral("Mede a geração dos Lançamentos Contábeis de um ano gerado."),
        {
            {QStringLiteral("versao-receita"),
             QStringLiteral("Versão da tabela de receitas (a padrão do programa: %1).").arg(kVersaoReceitaPadrao),
             QStringLiteral("n"), QString::number(kVersaoReceitaPadrao)},
            {QStringLiteral("comparar-indices"),
             QStringLiteral("Mede de novo com os índices NUMERO, PCONTAS, PCONTAS_EXTRA e UND_GESTORA do diário.")},
        });
    ctx().VersaoReceita = opcoes.value(QStringLiteral("versao-receita"));

    try {
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
        db::Database banco;
        abrirAnoMedido(banco, destino, opcoes);

        const bool comparar = opcoes.isSet(QStringLiteral("comparar-indices"));
        auto indice = [&](const char* nome) {
            return banco
                       .value(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = :nome"),
                              {{QStringLiteral("nome"), QString::fromLatin1(nome)}})
                       .asInt() > 0;
        };
        // The comparison starts with the two indexes the readers use.
        if (comparar)
            for (const auto& [nome, coluna] : kIndicesDispensaveis)
                if (indice(nome))
                    banco.executeRaw(QStringLiteral("DROP INDEX ") + QString::fromLatin1(nome));
        QStringList indices;
        {
            db::Query q(banco);
            q.setSql(QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$RELATION_NAME = "
                                    "'TBLANCONTABIL' order by 1"));
            q.open();
            for (; !q.eof(); q.next())
                indices << q.field(0).asString();
        }
        const Medida primeira = medir(banco, destino, pasta.filePath(QStringLiteral("comandos.bin")));
        escreverMedida(indices.join(QStringLiteral(", ")), primeira);
        if (comparar) {
            for (const auto& [nome, coluna] : kIndicesDispensaveis)
                banco.executeRaw(QStringLiteral("CREATE INDEX %1 ON TBLANCONTABIL (%2)")
                                     .arg(QString::fromLatin1(nome), QString::fromLatin1(coluna)));
            const Medida segunda = medir(banco, destino, pasta.filePath(QStringLiteral("comandos.bin")));
            escreverMedida(indices.join(QStringLiteral(", ")) +
                               QStringLiteral(" e NUMERO, PCONTAS, PCONTAS_EXTRA, UND_GESTORA"),
                           segunda);
            escrever(QStringLiteral("Com os seis índices / com dois: reconstrução %1, piso %2\n")
                         .arg(mediana(primeira.reconstrucoes) > 0
                                  ? mediana(segunda.reconstrucoes) / mediana(primeira.reconstrucoes)
                                  : 0,
                              0, 'f', 2)
                         .arg(primeira.piso() > 0 ? segunda.piso() / primeira.piso() : 0, 0, 'f', 2));
        }

        QElapsedTimer r;
        r.start();
        const ConferenciaDiario c = conferirDiario(banco);
        const double conferencia = ms(r);

        // The journal carries the opening pairs, so the journal balance is the
        // whole cash balance; the opening is shown beside it for reference.
        escrever(QStringLiteral(
            "Contas bancárias: diário (com a abertura), abertura, saldo de caixa (SaldoConta) e diferença\n"));
        {
            db::Query q(banco);
            q.setSql(kSqlSaldosBancos);
            q.open();
            for (; !q.eof(); q.next()) {
                const int conta = q.field(0).asInt();
                const Currency diario = q.field(2).asCurrency(), abertura = q.field(3).asCurrency();
                const Currency caixa = SaldoConta(banco, conta, QDate(2022, 1, 1), false);
                escrever(QStringLiteral("  %1 %2 %3 %4 %5 %6\n")
                             .arg(conta, 6)
                             .arg(q.field(1).asString(), 9)
                             .arg(diario.format(), 16)
                             .arg(abertura.format(), 16)
                             .arg(caixa.format(), 16)
                             .arg((caixa - diario).format(), 14));
            }
        }

        escrever(QStringLiteral("Conferência do diário: %1 ms, %2 erros, %3 avisos\n")
                     .arg(conferencia, 0, 'f', 0)
                     .arg(c.erros.size())
                     .arg(c.avisos.size()));
        for (const QString& e : c.erros.mid(0, 20))
            escrever(QStringLiteral("  erro: ") + e + u'\n');
        for (const QString& a : c.avisos)
            escrever(QStringLiteral("  aviso: ") + a + u'\n');
        banco.disconnect();
        return c.aprovado() ? 0 : 1;
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Erro: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
}
