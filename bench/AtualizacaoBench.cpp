// The monthly "Atualizar" run on a generated year (the generator's large
// preset, or a part of it), up to December over every body, run twice (the
// second must leave every table as the first did), each step timed with
// the rows it read, beside the raw SQL floor of the same reading measured in
// the same run through the Firebird client alone: the grouped selects the
// steps need (cash rows by RD, OE, accounts and month; the commitments;
// annulments, liquidations and their reversals by commitment) and one bulk
// update of tbPContas, of tbLOADespesas and of the commitments' balances, in
// a transaction rolled back.
// Also the sizes of the run's maps and the peak memory of each run.
// Usage: atualizacao_bench [--banco ano.fdb] [--divisor N] [--semente N]
// A database given is copied into a temporary folder first (the benchmark
// writes); without one, the year is generated there.
#include "GeradorAno.h"

#include "AnoMedido.h"
#include "ClienteCru.h"
#include "Medicao.h"
#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/CriacaoBancoAno.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;
using namespace Firebird;

namespace {

constexpr int kRodadas = 2;
constexpr int kPisos = 3;
constexpr double kMeta = 2.0;

// Every table the run writes, row by row, as text.
QStringList totais(db::Database& banco)
{
    QStringList linhas;
    for (const char* sql :
         {"select * from TBPCONTAS order by CODIGO", "select * from TBLOADESPESAS order by 1, 2, 3, 4, 5, 6, 7, 8",
          "select NEMP, VL_SDFICHA from TBEMPENHO order by NEMP", "select * from TBCONTABIL order by CODCONTA",
          "select * from TBCONTABILRPPS order by CODCONTA", "select * from TBRECFOR order by CODIGO",
          "select * from TBDESPFOR order by CODIGO",
          "select REL, SIT, TIPO, REFERENCIA2, DESC0, DESC1, ORGAO, NDESP, VALOR01, VALOR02 from TBREL01 where REL in "
          "('127', '128', '129') order by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"}) {
        db::Query q(banco);
        q.setSql(QString::fromLatin1(sql));
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList campos;
            for (std::size_t i = 0; i < q.columns().size(); ++i)
                campos << q.field(int(i)).asString();
            linhas << campos.join(u';');
        }
    }
    return linhas;
}

// The floor's reading and writing, through the client interface alone.
// The cash rows are grouped as the run groups them: the budget receipts by
// their MMAA and the budget payments by commitment too.
const char* const kSelectsPiso[] = {
    "select RD, OE, CODCONTA, CHAVE, TPLANCAMENTO, extract(month from DATAMOV), case when RD = 1 and OE = 1 then MMAA "
    "end, case when MMAA <= '122021' then 1 else 0 end, CODRECEITA, TIPO_LAN_REC, case when RD = 2 and OE = 1 then "
    "NEMP end, case when NEMP_RP is null then 0 else 1 end, sum(VALOR), sum(VL_EMP) from TBCAIXA "
    "where (RD = 1 and OE = 1 and CODRECEITA is not null) or (extract(month from DATAMOV) <= 12 and ((RD = 0 and OE = "
    "0) or (RD = 1 and OE = 2) or (RD = 2 and OE = 2) or (RD = 2 and OE = 1 and NEMP is not null) or (RD = 3 and OE = "
    "3) or (RD = 4 and OE in (4, 5, 6)))) group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12",
    "select NEMP, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VALOR, MMAA, DATA, VL_SDFICHA from TBEMPENHO "
    "order by DATA, NEMP",
    "select EMPENHO, sum(VALOR) from TBESTORNOEMP group by EMPENHO",
    "select EMPENHO, sum(VALOR) from TBLIQUIDACAO group by EMPENHO",
    "select EMPENHO, sum(VALOR) from TBESTORNOLIQ group by EMPENHO",
};
// The run's first pass also writes every commitment's balance (VL_SDFICHA).
const char* const kUpdatesPiso[] = {
    "update TBPCONTAS set DEBITO = DEBITO",
    "update TBLOADESPESAS set VL_VEMES = VL_VEMES",
    "update TBEMPENHO set VL_SDFICHA = VL_SDFICHA",
};

struct Piso {
    double ms = 0;
    std::int64_t linhas = 0;
    std::vector<double> porComando; // the selects, then the updates
};

Piso medirPiso(const QString& caminho)
{
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = conectarCru(master, st, caminho);

    Piso p;
    QElapsedTimer r;
    r.start();
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_wait};
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    for (const char* sql : kSelectsPiso) {
        QElapsedTimer c;
        c.start();
        p.linhas += lerTudoCru(att, st, tra, sql);
        p.porComando.push_back(ms(c));
    }
    for (const char* sql : kUpdatesPiso) {
        QElapsedTimer c;
        c.start();
        att->execute(&st, tra, 0, sql, 3, nullptr, nullptr, nullptr, nullptr);
        p.porComando.push_back(ms(c));
    }
    p.ms = ms(r);
    tra->rollback(&st);
    att->detach(&st);
    st.dispose();
    return p;
}

struct MedidaPasso {
    QString nome;
    std::vector<double> ms;
    std::int64_t linhas = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    lerOpcoesAnoMedido(opcoes, app, QStringLiteral("Mede a atualização mensal (Atualizar) de um ano gerado."));

    try {
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
        db::Database banco;
        abrirAnoMedido(banco, destino, opcoes);
        for (const char* t :
             {"TBCAIXA", "TBEMPENHO", "TBESTORNOEMP", "TBLIQUIDACAO", "TBESTORNOLIQ", "TBPCONTAS", "TBLOADESPESAS"})
            escrever(QStringLiteral("  %1: %2 linhas\n")
                         .arg(QLatin1String(t), -14)
                         .arg(banco.value(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).asInt()));

        // The floor on the year as given, and again after the runs (their
        // writes leave the appropriations' pages fuller, which slows a bulk
        // update with the database's synchronous writes).
        std::vector<double> pisosAntes;
        for (int i = 0; i < kPisos; ++i)
            pisosAntes.push_back(medirPiso(destino).ms);

        // Each step timed, with the rows it read; the maps' sizes at the end.
        std::vector<atualizacao::PassoAtualizacao> passos = atualizacao::passosAtualizacao();
        std::vector<MedidaPasso> medidas(passos.size());
        QString mapas;
        for (std::size_t i = 0; i < passos.size(); ++i) {
            medidas[i].nome = passos[i].nome;
            passos[i].executar = [i, &medidas, &mapas, ultimo = i + 1 == passos.size(),
                                  executar = passos[i].executar](atualizacao::EstadoAtualizacao& e) {
                const std::int64_t antes = e.linhasLidas;
                QElapsedTimer r;
                r.start();
                executar(e);
                medidas[i].ms.push_back(ms(r));
                medidas[i].linhas = e.linhasLidas - antes;
                if (ultimo)
                    mapas = QStringLiteral("contas %1, dotações %2, TBRECFOR %3, TBDESPFOR %4, TBCONTABIL %5, "
                                           "TBCONTABILRPPS %6, saldos de ficha a gravar %7; linhas lidas %8")
                                .arg(e.contas.contas().size())
                                .arg(e.dotacoes.dotacoes().size())
                                .arg(e.recFor.linhas().size())
                                .arg(e.despFor.linhas().size())
                                .arg(e.contabil.tamanho())
                                .arg(e.contabilRpps.tamanho())
                                .arg(e.saldosFicha.size())
                                .arg(e.linhasLidas);
            };
        }

        std::vector<double> totaisMs, picos;
        QStringList primeira;
        bool iguais = true;
        for (int rodada = 0; rodada < kRodadas; ++rodada) {
            QStringList log;
            atualizacao::ParametrosAtualizacao p;
            p.competencia = QStringLiteral("122021");
            p.indiceEscopo = atualizacao::ComIncorporacoes;
            atualizacao::AtualizacaoMensal run(
                banco, p, [&log](const QString& l) { log << l; }, {}, passos);
            zerarPico();
            QElapsedTimer r;
            r.start();
            const atualizacao::ResultadoAtualizacao resultado = run.executar();
            totaisMs.push_back(ms(r));
            picos.push_back(double(picoKiB() / 1024));
            if (!resultado.concluida)
                throw std::runtime_error(resultado.mensagem.toStdString());
            escrever(QStringLiteral("Mapas da %1ª: %2\n").arg(rodada + 1).arg(mapas));
            const QStringList erros = log.filter(QStringLiteral("ERRO"));
            escrever(QStringLiteral("Atualizar %1: %2 ms, %3 linhas de log (%4 de erro), pico %5 MiB\n")
                         .arg(rodada + 1)
                         .arg(totaisMs.back(), 0, 'f', 0)
                         .arg(log.size())
                         .arg(erros.size())
                         .arg(picos.back(), 0, 'f', 0));
            for (const QString& e : erros.mid(0, 5))
                escrever(QStringLiteral("  ") + e + u'\n');
            const QStringList agora = totais(banco);
            if (rodada == 0)
                primeira = agora;
            else if (agora != primeira)
                iguais = false;
        }

        std::vector<double> pisos;
        std::vector<std::vector<double>> porComando;
        Piso piso;
        for (int i = 0; i < kPisos; ++i) {
            piso = medirPiso(destino);
            pisos.push_back(piso.ms);
            porComando.resize(piso.porComando.size());
            for (std::size_t k = 0; k < piso.porComando.size(); ++k)
                porComando[k].push_back(piso.porComando[k]);
        }
        QStringList comandos;
        for (const char* sql : kSelectsPiso)
            comandos << QString::fromLatin1(sql);
        for (const char* sql : kUpdatesPiso)
            comandos << QString::fromLatin1(sql);
        escrever(QStringLiteral("Piso, por comando (mediana):\n"));
        for (std::size_t k = 0; k < porComando.size() && k < std::size_t(comandos.size()); ++k)
            escrever(QStringLiteral("  %1 ms  %2\n")
                         .arg(mediana(porComando[k]), 8, 'f', 1)
                         .arg(comandos[qsizetype(k)].left(100)));

        escrever(QStringLiteral("\n%1 %2 %3 %4\n")
                     .arg(QStringLiteral("passo"), -36)
                     .arg(QStringLiteral("1ª (ms)"), 9)
                     .arg(QStringLiteral("2ª (ms)"), 9)
                     .arg(QStringLiteral("linhas lidas"), 13));
        double somaPassos = 0;
        for (const MedidaPasso& m : medidas) {
            escrever(QStringLiteral("%1 %2 %3 %4\n")
                         .arg(m.nome, -36)
                         .arg(m.ms.size() > 0 ? m.ms[0] : 0.0, 9, 'f', 1)
                         .arg(m.ms.size() > 1 ? m.ms[1] : 0.0, 9, 'f', 1)
                         .arg(m.linhas, 13));
            somaPassos += mediana(m.ms);
        }
        const double total = mediana(totaisMs), chao = mediana(pisos);
        escrever(QStringLiteral("%1 %2\n")
                     .arg(QStringLiteral("zeragem, carga e gravação"), -36)
                     .arg(total - somaPassos, 9, 'f', 1));
        escrever(
            QStringLiteral("\nAtualizar inteiro: %1 ms (mediana de %2); piso SQL cru depois delas %3 ms (%4 linhas "
                           "lidas, mediana de %5); razão %6 (meta: até %7)\n")
                .arg(total, 0, 'f', 0)
                .arg(kRodadas)
                .arg(chao, 0, 'f', 0)
                .arg(piso.linhas)
                .arg(kPisos)
                .arg(chao > 0 ? total / chao : 0, 0, 'f', 2)
                .arg(kMeta, 0, 'f', 1));
        const double chaoAntes = mediana(pisosAntes);
        escrever(QStringLiteral("Piso medido antes das atualizações: %1 ms; razão %2\n")
                     .arg(chaoAntes, 0, 'f', 0)
                     .arg(chaoAntes > 0 ? total / chaoAntes : 0, 0, 'f', 2));
        escrever(iguais ? QStringLiteral("A segunda atualização deixou as tabelas iguais às da primeira.\n")
                        : QStringLiteral("ERRO: a segunda atualização deixou tabelas diferentes das da primeira.\n"));
        banco.disconnect();
        return iguais ? 0 : 1;
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Erro: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
}
