// gerar-ano: writes a generated municipal year into a new year database,
// checks it and prints its counts and totals; with --medir it also measures
// the raw insert floor of the data layer in the same run, for comparison.
//
//   gerar-ano --saida /tmp/ano.fdb --preset grande --semente 7 --medir
#include "ConferenciaAno.h"
#include "GeradorAno.h"
#include "Insercao.h"

#include "db/Database.h"
#include "shell/CriacaoBancoAno.h"
#include "shell/Bancos.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace tavrin;

namespace {

void escrever(const QString& texto, FILE* saida = stdout)
{
    // The QByteArray from `toUtf8()` lives until the end of this statement, long enough for the
    // pointer handed to `fputs`.
    std::fputs(texto.toUtf8().constData(), saida);
    // The progress text ends without a newline, so without the flush it could stay in the buffer.
    std::fflush(saida);
}

} // namespace

// Returns 2 when the arguments are refused, 1 when an exception ends the run or the check of the
// year fails, and 0 otherwise.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Gera um exercício municipal completo num banco do ano novo."));
    opcoes.addHelpOption();
    opcoes.addOptions({
        {QStringLiteral("saida"), QStringLiteral("Arquivo do banco do ano a criar (não pode existir)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("preset"),
         QStringLiteral("pequeno (algumas centenas de movimentos) ou grande (cerca de 300.000)."),
         QStringLiteral("nome"), QStringLiteral("pequeno")},
        {QStringLiteral("semente"), QStringLiteral("Semente do sorteio (a mesma semente dá o mesmo banco)."),
         QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("movimentos"), QStringLiteral("Movimentos desejados (substitui o do preset)."),
         QStringLiteral("n")},
        {QStringLiteral("ano"), QStringLiteral("Exercício, de 2018 a 2021."), QStringLiteral("aaaa"),
         QStringLiteral("2021")},
        {QStringLiteral("medir"), QStringLiteral("Mede também o piso de inserção da camada de dados.")},
        {QStringLiteral("fiscal"),
         QStringLiteral("Grava também o que os anexos fiscais leem (mais receitas do plano de 2018 a 2021, "
                        "deduções, emendas, receitas de capital, exercício anterior).")},
    });
    // `process` ends the program by itself on `--help` or on an unknown option, so the code below
    // runs only with options from the list above.
    opcoes.process(app);
    const QString saida = opcoes.value(QStringLiteral("saida"));
    // Checked before the database is created, so an existing file is refused and left as it is.
    if (saida.isEmpty() || QFile::exists(saida)) {
        escrever(QStringLiteral("Informe em --saida um arquivo novo para o banco do ano.\n"), stderr);
        return 2;
    }
    const std::uint64_t semente = opcoes.value(QStringLiteral("semente")).toULongLong();
    // Only the exact word `grande` selects the large preset; the default and other words take the
    // small one. The options below then change single fields of it.
    gerador::ParametrosGeracao p = opcoes.value(QStringLiteral("preset")) == u"grande"
                                       ? gerador::ParametrosGeracao::grande(semente)
                                       : gerador::ParametrosGeracao::pequeno(semente);
    if (opcoes.isSet(QStringLiteral("movimentos"))) {
        // With `--movimentos 20000` alone the whole city is switched on, and with 19999 it is not.
        // When a preset is named too, its own choice of city stays.
        p.movimentos = opcoes.value(QStringLiteral("movimentos")).toInt();
        // A size of its own without a preset: a big year needs the whole city.
        if (!opcoes.isSet(QStringLiteral("preset")))
            p.cidadeCompleta = p.movimentos >= 20000;
    }
    // `toInt` gives 0 for text that is not a number, which the range check below then refuses
    // along with years outside the limits.
    p.ano = opcoes.value(QStringLiteral("ano")).toInt();
    if (p.ano < gerador::kPrimeiroAnoGerado || p.ano > gerador::kUltimoAnoGerado) {
        escrever(QStringLiteral("O gerador escreve os exercícios de %1 a %2 (as fontes e a receita desses anos); "
                                "--ano %3 não.\n")
                     .arg(gerador::kPrimeiroAnoGerado)
                     .arg(gerador::kUltimoAnoGerado)
                     .arg(opcoes.value(QStringLiteral("ano"))),
                 stderr);
        return 2;
    }
    p.receitasFiscais = opcoes.isSet(QStringLiteral("fiscal"));

    try {
        db::Database& banco = BancoAno();
        CriarBancoAno(banco, saida, p.ano);
        QElapsedTimer relogio;
        // Started after the database has been created, so the rate printed below covers the
        // generation alone.
        relogio.start();
        // The carriage return makes each report overwrite the one before it, and the padded widths
        // keep the text from shrinking. It goes to stderr, so redirected standard output holds
        // just the results.
        const gerador::ResumoGeracao r = gerarAno(banco, p, [](std::int64_t linhas, int dia) {
            escrever(QStringLiteral("\r%1 movimentos, dia %2 do ano").arg(linhas, 8).arg(dia, 3), stderr);
        });
        const double segundos = double(relogio.nsecsElapsed()) / 1e9;
        // Forty blanks cover the progress text, which is 35 characters long at its padded widths,
        // and the second carriage return puts the next line at the left edge.
        escrever(QStringLiteral("\r%1\r").arg(QString(40, u' ')), stderr);
        escrever(QStringLiteral("Gerado: %1 movimentos, %2 linhas em %3 s (%4 linhas/s)\n")
                     .arg(r.movimentos)
                     .arg(r.linhas)
                     .arg(segundos, 0, 'f', 1)
                     .arg(r.linhas / segundos, 0, 'f', 0));
        // The check reads the finished year, and its result decides both the report and the exit
        // code.
        const gerador::ResultadoConferencia c = gerador::conferirAno(banco, p.ano);
        escrever(gerador::relatorioConferencia(gerador::totaisPorTabela(banco), c));
        if (opcoes.isSet(QStringLiteral("medir"))) {
            // A third of the generated rows, held between 5000 and 100000: 6000 rows give 5000,
            // 90000 give 30000 and 900000 give 100000.
            const double piso = gerador::pisoInsercao(
                banco, int(std::min<std::int64_t>(100000, std::max<std::int64_t>(5000, r.linhas / 3))));
            // The ratio divides the generator's rate by the floor, so 0.50 means it writes rows at
            // half the speed of the raw inserts.
            escrever(QStringLiteral("Gerador: %1 linhas/s; piso de inserção: %2 linhas/s; razão %3\n")
                         .arg(r.linhas / segundos, 0, 'f', 0)
                         .arg(piso, 0, 'f', 0)
                         .arg((r.linhas / segundos) / piso, 0, 'f', 2));
        }
        // Comes after the measurement, which still needs the open connection.
        banco.disconnect();
        return c.ok() ? 0 : 1;
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Erro: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
}
