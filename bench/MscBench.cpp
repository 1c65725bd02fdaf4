// The MSC of a generated year's journal (the generator's large preset, or a
// part of it), each file as the outside-files page makes it: the
// complementary-information validation, then the file, beside the replay of
// the reads the run needs (the selects it sent, template, municipality and
// the file's one pass over the journal, fetched through the Firebird client
// with no layer of ours between). First the usual run: December's file right
// after the journal of the whole year, already written, was rebuilt, by the
// page with "S" and elsewhere followed by "N" (nothing between the rebuild
// and the file: the rebuild's time, printed, is all it costs). Then
// January's, June's and December's files:
//   - with "S" to the page's rebuild, which writes the lines up to the
//     competência already in line (and the closing file after December's);
//   - with "N", right after a rebuild made elsewhere up to the competência
//     (the monthly package's, the journal window's): the validation rewrites
//     every line the file reads; then December's again, with no new line.
// Then, with "N" after a rebuild made elsewhere up to December, the twelve
// monthly files and the closing one in order: each validation rewrites the
// lines of its month.
// Then the file's one query beside the three grouped reads it replaced.
// Usage: msc_bench [--banco ano.fdb] [--ano AAAA] [--divisor N] [--semente N] [--primeira]
// (--primeira: the first run after a rebuild alone; --ano: the exercise
// generated and measured, 2021 by default, that of a --banco given too)
// A database given is copied into a temporary folder first (the benchmark
// writes); without one, the year is generated there.
#include "GeradorAno.h"

#include "AnoMedido.h"
#include "ClienteCru.h"
#include "Medicao.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/ValidacaoMSC.h"
#include "db/Database.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;
using namespace Firebird;

namespace {

constexpr int kRepeticoes = 3;
constexpr double kMeta = 3;
const QStringList kPoderes = {"10131", "10132", "20231"};

double medir(const std::function<void()>& trabalho)
{
    std::vector<double> tempos;
    for (int i = 0; i < kRepeticoes; ++i) {
        QElapsedTimer r;
        r.start();
        trabalho();
        tempos.push_back(ms(r));
    }
    return mediana(tempos);
}

// The query with its values written in (constants of this program), as
// the raw client takes it.
std::string sqlLiteral(TipoMSC tipo, const Competencia& dezembro)
{
    QStringList lista;
    for (const QString& p : kPoderes)
        lista << u'\'' + p + u'\'';
    QString sql = sqlMsc(tipo);
    sql.replace(QStringLiteral(":competencia"), u'\'' + dezembro.mmaaaa() + u'\'');
    sql.replace(QStringLiteral(":poderes"), lista.join(u','));
    return sql.toStdString();
}

// The three grouped reads of the journal the file's one pass replaced
// (before the period, the period by side, up to its end), as one union: the
// time the one pass is measured against.
std::string sqlTresLeituras(TipoMSC tipo, const Competencia& dezembro)
{
    const bool mensal = tipo == TipoMSC::Mensal;
    const QString antes =
        mensal ? QStringLiteral("MMAA < :competencia and TPMOVIMENTO < 3") : QStringLiteral("TPMOVIMENTO < 3");
    const QString periodo =
        mensal ? QStringLiteral("MMAA = :competencia and TPMOVIMENTO < 3") : QStringLiteral("TPMOVIMENTO = 3");
    const QString fim =
        mensal ? QStringLiteral("MMAA <= :competencia and TPMOVIMENTO < 3") : QStringLiteral("TPMOVIMENTO <= 3");
    const QString colunas = QStringLiteral(
        "CONTABIL, MSC_PO, MSC_FP, MSC_DC, MSC_FR, MSC_CF, MSC_NR, MSC_ND, MSC_FS, MSC_AI, MSC_ES, MSC_CO");
    const QString saldo = QStringLiteral(
        "select %1, %2, %2, sum(VALOR * (case when DC = 1 then 1 else -1 end)) from TBLANCONTABIL where %3 and "
        "MSC_PO in (:poderes) group by %1");
    QString sql = saldo.arg(colunas, QStringLiteral("1"), antes) +
                  QStringLiteral(" union all select %1, 2, DC, sum(VALOR) from TBLANCONTABIL where %2 and MSC_PO in "
                                 "(:poderes) group by %1, DC union all ")
                      .arg(colunas, periodo) +
                  saldo.arg(colunas, QStringLiteral("3"), fim);
    QStringList lista;
    for (const QString& p : kPoderes)
        lista << u'\'' + p + u'\'';
    sql.replace(QStringLiteral(":competencia"), u'\'' + dezembro.mmaaaa() + u'\'');
    sql.replace(QStringLiteral(":poderes"), lista.join(u','));
    return sql.toStdString();
}

// Fetches every row of `sql`; answers the row count.
long long consultaCrua(const QString& caminho, const std::string& sql)
{
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = bench::conectarCru(master, st, caminho);
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    const long long linhas = bench::lerTudoCru(att, st, tra, sql.c_str());
    tra->commit(&st);
    att->detach(&st);
    st.dispose();
    return linhas;
}

struct Execucao {
    QString nome;
    int reescritas = 0;
    double validacao = 0, arquivo = 0;
    PisoCru leituras;
    double razao() const { return leituras.ms > 0 ? (validacao + arquivo) / leituras.ms : 0; }
};

// One file as the page makes it: the validation of its competência, then
// the file, the selects the two sent recorded; their replay by the raw
// client, after.
Execucao arquivoDaPagina(db::Database& banco, const QString& caminho, const QString& saida, const Competencia& c,
                         TipoMSC tipo)
{
    Execucao e;
    e.nome = tipo == TipoMSC::Encerramento ? QStringLiteral("encerramento") : c.mmBarraAaaa();
    std::vector<SelectCru> selects;
    {
        SentencasGravadas gravadas(banco);
        QElapsedTimer r;
        r.start();
        e.reescritas = validarInformacoesComplementaresMSC(banco, c);
        e.validacao = ms(r);
        r.restart();
        gerarMscCsv(banco, saida, kPoderes, tipo, c);
        e.arquivo = ms(r);
        gravadas.parar();
        selects = gravadas.sentencas();
    }
    std::vector<PisoCru> pisos;
    for (int i = 0; i < kRepeticoes; ++i)
        pisos.push_back(pisoCru(caminho, selects));
    std::sort(pisos.begin(), pisos.end(), [](const PisoCru& a, const PisoCru& b) { return a.ms < b.ms; });
    e.leituras = pisos[pisos.size() / 2];
    return e;
}

void escreverExecucao(const Execucao& e)
{
    escrever(QStringLiteral("    %1 %2 linhas reescritas; validação %3 ms, arquivo %4 ms; leituras %5 ms (%6 linhas); "
                            "razão %7%8\n")
                 .arg(e.nome, -12)
                 .arg(e.reescritas, 8)
                 .arg(e.validacao, 9, 'f', 0)
                 .arg(e.arquivo, 8, 'f', 0)
                 .arg(e.leituras.ms, 8, 'f', 0)
                 .arg(e.leituras.linhas)
                 .arg(e.razao(), 0, 'f', 2)
                 .arg(e.razao() > kMeta ? QStringLiteral("  (acima da meta)") : QString()));
}

void reconstruir(const std::function<ResultadoGeracao()>& reconstrucao, const QString& como)
{
    QElapsedTimer r;
    r.start();
    const ResultadoGeracao diario = reconstrucao();
    if (diario.falhou)
        throw std::runtime_error(diario.texto.toStdString());
    const double t = ms(r);
    // The rebuild's own count: a read of the journal here, outside the
    // timings, would clear for the file what the rebuild left behind.
    escrever(QStringLiteral("  %1: %2 linhas em %3 s\n").arg(como).arg(diario.linhas).arg(t / 1000, 0, 'f', 1));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    const QCommandLineOption soPrimeira(QStringLiteral("primeira"),
                                        QStringLiteral("Só a primeira MSC de dezembro após a reconstrução."));
    lerOpcoesAnoMedido(opcoes, app, QStringLiteral("Mede a validação e os arquivos da MSC de um ano gerado."),
                       {soPrimeira});

    try {
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
        const QString saida = pasta.filePath(QStringLiteral("msc.csv"));
        db::Database banco;
        abrirAnoMedido(banco, destino, opcoes);
        // The generated units' powers: chamber, pension fund, the rest the
        // city hall's.
        banco.execute(QStringLiteral("update TBEMPRESA set CODMUNICIPIO = '2507507', MSC_PO = case UND_GESTORA "
                                     "when '101001' then '20231' when '401001' then '10132' else '10131' end"));
        escrever(
            QStringLiteral("Cada arquivo: a validação da sua competência e o arquivo, ao lado da releitura crua dos "
                           "selects que os dois enviaram (meta: até %1)\n")
                .arg(kMeta, 0, 'f', 0));

        const auto comumAte = [&](const Competencia& c) {
            return [&banco, c] { return gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, c); };
        };
        // The competências of the year measured (--ano, of a --banco given too).
        const int ano = opcoes.value(QStringLiteral("ano")).toInt();
        const Competencia dezembro(12, ano);
        const QString ateDezembro = QStringLiteral(" até ") + dezembro.mmBarraAaaa();
        const Competencia meses[] = {Competencia(1, ano), Competencia(6, ano), dezembro};

        escrever(QStringLiteral("A primeira MSC de dezembro logo após a reconstrução do diário do ano, já escrito:\n"));
        reconstruir(comumAte(dezembro), QStringLiteral("o diário do ano escrito"));
        reconstruir([&] { return gerarLancamentosValidadosMSC(banco, dezembro); },
                    QStringLiteral("reconstrução da página (\"S\")") + ateDezembro);
        const Execucao comS = arquivoDaPagina(banco, destino, saida, dezembro, TipoMSC::Mensal);
        escreverExecucao(comS);
        reconstruir(comumAte(dezembro),
                    QStringLiteral("reconstrução comum") + ateDezembro + QStringLiteral(", então \"N\""));
        const Execucao comN = arquivoDaPagina(banco, destino, saida, dezembro, TipoMSC::Mensal);
        escreverExecucao(comN);
        escrever(
            QStringLiteral("  razão da primeira MSC após a reconstrução: %1 com \"S\", %2 com \"N\" (meta: até %3)\n")
                .arg(comS.razao(), 0, 'f', 2)
                .arg(comN.razao(), 0, 'f', 2)
                .arg(kMeta, 0, 'f', 0));
        if (opcoes.isSet(soPrimeira))
            return 0;

        escrever(QStringLiteral("Com \"S\" à reconstrução da página (até a competência, as linhas já validadas), "
                                "depois o arquivo:\n"));
        for (const Competencia& c : meses) {
            reconstruir([&] { return gerarLancamentosValidadosMSC(banco, c); },
                        QStringLiteral("reconstrução da página até ") + c.mmBarraAaaa());
            escreverExecucao(arquivoDaPagina(banco, destino, saida, c, TipoMSC::Mensal));
        }
        escreverExecucao(arquivoDaPagina(banco, destino, saida, dezembro, TipoMSC::Encerramento));

        escrever(QStringLiteral("Com \"N\" logo após uma reconstrução comum até a competência (as linhas "
                                "reescritas pela validação):\n"));
        for (const Competencia& c : meses) {
            reconstruir(comumAte(c), QStringLiteral("reconstrução comum até ") + c.mmBarraAaaa());
            escreverExecucao(arquivoDaPagina(banco, destino, saida, c, TipoMSC::Mensal));
        }
        escrever(QStringLiteral("    e dezembro de novo, sem linha nova:\n"));
        escreverExecucao(arquivoDaPagina(banco, destino, saida, dezembro, TipoMSC::Mensal));

        escrever(QStringLiteral("Com \"N\", após uma reconstrução comum até dezembro, os doze meses e o "
                                "encerramento em ordem (cada validação reescreve as linhas do seu mês):\n"));
        reconstruir(comumAte(dezembro), QStringLiteral("reconstrução comum") + ateDezembro);
        double soma = 0;
        for (int mes = 1; mes <= 12; ++mes) {
            const Execucao e = arquivoDaPagina(banco, destino, saida, Competencia(mes, ano), TipoMSC::Mensal);
            escreverExecucao(e);
            soma += e.validacao + e.arquivo;
        }
        const Execucao e = arquivoDaPagina(banco, destino, saida, dezembro, TipoMSC::Encerramento);
        escreverExecucao(e);
        soma += e.validacao + e.arquivo;
        escrever(QStringLiteral("    os treze arquivos: %1 s\n").arg(soma / 1000, 0, 'f', 1));

        escrever(QStringLiteral("A consulta do arquivo sozinha e as três leituras agrupadas que ela substituiu "
                                "(medianas de %1 execuções):\n")
                     .arg(kRepeticoes));
        for (const TipoMSC tipo : {TipoMSC::Mensal, TipoMSC::Encerramento}) {
            const std::string sql = sqlLiteral(tipo, dezembro);
            long long linhasConsulta = 0;
            consultaCrua(destino, sql); // the journal read once into the cache before any timing
            const double consulta = medir([&] { linhasConsulta = consultaCrua(destino, sql); });
            const std::string tres = sqlTresLeituras(tipo, dezembro);
            const double antes = medir([&] { consultaCrua(destino, tres); });
            const QString nome =
                tipo == TipoMSC::Mensal ? QStringLiteral("dezembro    ") : QStringLiteral("encerramento");
            escrever(QStringLiteral("    consulta %1 %2 ms (%3 linhas); as três leituras %4 ms (a passada única: "
                                    "%5x)\n")
                         .arg(nome)
                         .arg(consulta, 9, 'f', 1)
                         .arg(linhasConsulta)
                         .arg(antes, 9, 'f', 1)
                         .arg(consulta / std::max(antes, 0.001), 0, 'f', 2));
        }
    } catch (const std::exception& e) {
        escrever(QString::fromUtf8(e.what()) + u'\n', stderr);
        return 1;
    }
    return 0;
}
