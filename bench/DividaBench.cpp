// The floating-debt register's import and the debt statements (Anexo 17 and
// Anexo 16 interna) on a generated year (the generator's large preset, or a
// part of it), each timed beside its floor: the grouped selects of the
// sums it reads, fetched alone.
// Usage: divida_bench [--banco ano.fdb] [--divisor N] [--semente N]
// A database given is copied into a temporary folder first (the benchmark
// writes); without one, the year is generated there.
#include "AnoMedido.h"
#include "Medicao.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "statements/divida/AnexosDividaFlutuante.h"
#include "statements/divida/ConsultasDividaFundada.h"
#include "statements/divida/DividaRP.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr int kRepeticoes = 3;
const QString kOperador = QStringLiteral("00000000000");

// The import's floor: the restos a pagar, their payments and cancellations, and the commitments, each grouped.
const QStringList kPisoImportacao{
    QStringLiteral("select ANO, ORGAO, sum(VALOR_RP_P), sum(VALOR_RP_NP) from TBRESTOSAPG group by ANO, ORGAO"),
    QStringLiteral("select ANO_RP, NEMP_RP, TPLANCAMENTO, sum(VL_PG_RPP), sum(VL_PG_RPNP) from TBCAIXA where RD = 2 "
                   "and OE = 2 group by ANO_RP, NEMP_RP, TPLANCAMENTO"),
    QStringLiteral("select ANO, NEMP, LIQUIDADO, sum(VALOR) from TBCANCEL_RESTOS group by ANO, NEMP, LIQUIDADO"),
    QStringLiteral("select ORGAO, sum(VALOR) from TBEMPENHO group by ORGAO"),
    QStringLiteral("select EMPENHO, sum(VALOR) from TBLIQUIDACAO group by EMPENHO"),
    QStringLiteral("select NEMP, TPLANCAMENTO, sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 group by NEMP, "
                   "TPLANCAMENTO"),
};
// Anexo 17's floor: the register and the treasury rows of the year grouped by account and kind.
const QStringList kPisoAnexo17{
    QStringLiteral("select ANO, PROCESSADO, sum(VL_ABERTURA), sum(VL_PAGAMENTO) from TBDIVIDARP group by ANO, "
                   "PROCESSADO"),
    QStringLiteral("select CHAVE, RD, OE, TPLANCAMENTO, sum(VALOR) from TBCAIXA group by CHAVE, RD, OE, "
                   "TPLANCAMENTO"),
};
// Anexo 16's floor: the settlements of the commitments tied to a contract, grouped by contract.
const QStringList kPisoAnexo16{
    QStringLiteral("select e.DIVIDACONSOLIDADA, sum(l.VALOR) from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = "
                   "l.EMPENHO where e.DIVIDACONSOLIDADA is not null group by e.DIVIDACONSOLIDADA"),
    QStringLiteral("select ID_DIVIDA, sum(VALOR) from TBJUROS_DIVIDA group by ID_DIVIDA"),
};

int consultar(db::Database& banco, const QStringList& sqls)
{
    int linhas = 0;
    for (const QString& s : sqls) {
        db::Query q(banco);
        q.setSql(s);
        q.open();
        linhas += q.recordCount();
    }
    return linhas;
}

void medir(db::Database& banco, const QString& nome, const std::function<void()>& executar, const QStringList& piso)
{
    consultar(banco, piso); // the tables read once into the cache before any timing
    std::vector<double> tempos, pisos;
    int linhasPiso = 0;
    for (int i = 0; i < kRepeticoes; ++i) {
        QElapsedTimer t;
        t.start();
        linhasPiso = consultar(banco, piso);
        pisos.push_back(ms(t));
        t.restart();
        executar();
        tempos.push_back(ms(t));
    }
    const double tempo = mediana(tempos), chao = mediana(pisos);
    escrever(QStringLiteral("  %1: %2 s; piso %3 s (%4 grupos); %5x o piso\n")
                 .arg(nome)
                 .arg(tempo / 1000, 0, 'f', 3)
                 .arg(chao / 1000, 0, 'f', 3)
                 .arg(linhasPiso)
                 .arg(tempo / std::max(chao, 0.001), 0, 'f', 2));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    lerOpcoesAnoMedido(opcoes, app, QStringLiteral("Mede a importação da dívida flutuante e os Anexos 16 e 17."));
    try {
        QTemporaryDir pasta;
        db::Database banco;
        abrirAnoMedido(banco, pasta.filePath(QStringLiteral("DBKVEL.FDB")), opcoes);
        QStringList unidades;
        {
            db::Query q(banco);
            q.setSql(QStringLiteral("select distinct UND_GESTORA from TBEMPRESA where UND_GESTORA is not null"));
            q.open();
            for (; !q.eof(); q.next())
                unidades << q.field(0).asString();
        }
        escrever(QStringLiteral("Mediana de %1 execuções, competência 12/2021, %2 unidades gestoras\n")
                     .arg(kRepeticoes)
                     .arg(unidades.size()));
        int linhas = 0;
        medir(
            banco, QStringLiteral("importação da dívida flutuante"),
            [&] { linhas = ImportarDividaRP(banco, QStringLiteral("2021")); }, kPisoImportacao);
        escrever(QStringLiteral("    %1 linhas no registro\n").arg(linhas));
        medir(
            banco, QStringLiteral("Anexo 17"),
            [&] { GerarAnexo17_DividaFlutuante(banco, kRelAnexo17, unidades, QStringLiteral("122021"), kOperador); },
            kPisoAnexo17);
        medir(
            banco, QStringLiteral("Anexo 16 interna"),
            [&] { consultaDividaFundadaInterna(banco, unidades, QStringLiteral("122021")); }, kPisoAnexo16);
    } catch (const std::exception& e) {
        escrever(QString::fromUtf8(e.what()) + u'\n', stderr);
        return 1;
    }
    return 0;
}
