// The fiscal statements (RGF, the emission's own steps and the RREO annexes
// the emission form prints) on a generated large year: per measurement the
// time of its run (the median of a few runs) beside the raw floor of the
// same reads, through the Firebird client alone, and their ratio.
// Usage: fiscal_bench --banco ano-2021.fdb [--competencia 122021]
// The database (a year of gerar-ano with its fiscal parameters) is copied
// into a temporary folder first: the measurements write their rows.
#include "ClienteCru.h"
#include "Medicao.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/emissao/DemonstrativoDespesaPessoal.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;
using namespace Firebird;

namespace {

constexpr int kRodadas = 5;

// The reads of a floor, in one read-only transaction of the raw client.
double piso(const QString& caminho, const std::vector<std::string>& selects)
{
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = conectarCru(master, st, caminho);
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    QElapsedTimer r;
    r.start();
    ITransaction* tra = att->startTransaction(&st, sizeof tpb, tpb);
    for (const std::string& sql : selects)
        lerTudoCru(att, st, tra, sql.c_str());
    tra->commit(&st);
    const double t = ms(r);
    att->detach(&st);
    st.dispose();
    return t;
}

struct Medida {
    const char* nome;
    // One run of the work measured.
    std::function<void(db::Database&, const ContextoAnexo&)> rodar;
    // The floor's selects (the same reads, grouped, through the raw client).
    std::function<std::vector<std::string>(const ContextoAnexo&)> selects;
};

// One entry per measurement, in the order printed.
const std::vector<Medida>& medidas()
{
    static const std::vector<Medida> lista{
        // RGF Anexo I, one preparation of the year's edition with the registry,
        // month by month and by window; the floor is one scan of the liquidations.
        {"RGF Anexo I (rotina mensal)",
         [](db::Database& b, const ContextoAnexo& c) {
             calcularDespesaPessoal(b, edicaoDespesaPessoal(c.ano), EscopoDespesaPessoal::atual(b), false,
                                    mesesJanelaRCL(c.parametros.texto(QStringLiteral("AN_INICIO"))),
                                    CalculoDespesaPessoal::PorMes);
         },
         [](const ContextoAnexo&) { return std::vector<std::string>{"select sum(VALOR) from TBLIQUIDACAO"}; }},
        {"RGF Anexo I (janela)",
         [](db::Database& b, const ContextoAnexo& c) {
             calcularDespesaPessoal(b, edicaoDespesaPessoal(c.ano), EscopoDespesaPessoal::atual(b), false,
                                    mesesJanelaRCL(c.parametros.texto(QStringLiteral("AN_INICIO"))),
                                    CalculoDespesaPessoal::Janela);
         },
         [](const ContextoAnexo&) { return std::vector<std::string>{"select sum(VALOR) from TBLIQUIDACAO"}; }},
    };
    return lista;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Mede os relatórios fiscais num ano gerado."));
    opcoes.addHelpOption();
    opcoes.addOption({QStringLiteral("banco"), QStringLiteral("Banco de um ano gerado."), QStringLiteral("arquivo")});
    opcoes.addOption({QStringLiteral("competencia"), QStringLiteral("Competência MMAAAA (dezembro do ano: padrão)."),
                      QStringLiteral("mmaaaa")});
    opcoes.process(app);
    const QString origem = opcoes.value(QStringLiteral("banco"));
    if (origem.isEmpty()) {
        escrever(QStringLiteral("Informe o --banco.\n"), stderr);
        return 2;
    }
    try {
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("DBKVEL.FDB"));
        if (!QFile::copy(origem, destino))
            throw std::runtime_error("cannot copy " + origem.toStdString());
        QFile(destino).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db::Database banco;
        banco.connect(destino);
        const ParametrosRREO p = lerParametrosRREO(banco);
        const QString ano = p.texto(QStringLiteral("ANO_ATUA"));
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().CompetenciaAtual = opcoes.isSet(QStringLiteral("competencia"))
                                     ? opcoes.value(QStringLiteral("competencia"))
                                     : QStringLiteral("12") + ano;
        ctx().VersaoReceita = QStringLiteral("2");
        const ContextoAnexo c = contextoAnexoAtual(banco);
        escrever(QStringLiteral("Exercício %1, competência %2 (%3)\n").arg(ano, c.competencia, origem));
        for (const Medida& m : medidas()) {
            std::vector<double> tempos, pisos;
            for (int i = 0; i < kRodadas; ++i) {
                QElapsedTimer r;
                r.start();
                m.rodar(banco, c);
                tempos.push_back(ms(r));
                pisos.push_back(piso(destino, m.selects(c)));
            }
            const double t = mediana(tempos), chao = mediana(pisos);
            escrever(QStringLiteral("  %1: %2 ms; piso (mesmas leituras, cliente cru) %3 ms; razão %4\n")
                         .arg(QLatin1String(m.nome))
                         .arg(t, 0, 'f', 1)
                         .arg(chao, 0, 'f', 1)
                         .arg(chao > 0 ? t / chao : 0, 0, 'f', 2));
        }
        banco.disconnect();
        return 0;
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Erro: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
}
