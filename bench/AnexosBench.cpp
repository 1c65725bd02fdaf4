// The RREO annexes on generated years, one year per edition: per annex that
// has landed, the time of its run (sums, rows and the write, the median of
// a few runs), the statements it sent, and the raw floor of the same sums
// grouped, read through the Firebird client alone; the ratio run / floor
// against a goal of 3.
// Usage: anexos_bench --banco ano-2018.fdb --banco ano-2021.fdb ...
// Each database (a year of gerar-ano with its fiscal parameters) is copied
// into a temporary folder first: the benchmark writes its rows.
#include "ClienteCru.h"
#include "Medicao.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/AnexoI_BalancoOrcamentario.h"
#include "fiscal/anexos/AnexoXII_Saude.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace tavrin;
using namespace tavrin::bench;
using namespace Firebird;

namespace {

constexpr int kRodadas = 5;
constexpr double kMeta = 3.0;

// The grouped selects a run reads, with its window's months written in.
std::vector<std::string> selectsAnexoIII(const std::array<QString, 12>& meses, const QString& ano)
{
    QStringList doAno, anteriores;
    for (const QString& m : meses)
        (m.mid(2, 4) == ano ? doAno : anteriores) << u'\'' + m + u'\'';
    std::vector<std::string> s{"select CODIGO, CODIGOSTN, VERSAO from TBRECEITA"};
    if (!doAno.isEmpty())
        s.push_back(QStringLiteral("select CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC, DETALHE_FT, sum(VALOR) from "
                                   "TBCAIXA where RD = 1 and OE = 1 and MMAA in (%1) group by 1, 2, 3, 4, 5")
                        .arg(doAno.join(u','))
                        .toStdString());
    if (!anteriores.isEmpty())
        s.push_back(QStringLiteral("select RECEITA, MMAA, TIPO_LAN_REC, DETALHE_FT, sum(VALOR) from "
                                   "TBRECEITAEXERCANT where MMAA in (%1) group by 1, 2, 3, 4")
                        .arg(anteriores.join(u','))
                        .toStdString());
    s.push_back(QStringLiteral("select CODIGO, TIPO_LANC, sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = '%1' "
                               "group by 1, 2")
                    .arg(ano)
                    .toStdString());
    return s;
}

// The grouped selects of the budget expense (Anexo I expense and Anexo II).
std::vector<std::string> selectsDespesa(const ContextoAnexo& c)
{
    const QString ate = u'\'' + c.competencia + u'\'';
    return {QStringLiteral("select ORGAO, FUNCAO, SUBFUNCAO, NDESP, sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA "
                           "= '%1' group by 1, 2, 3, 4")
                .arg(c.ano)
                .toStdString(),
            QStringLiteral("select TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP, sum(VALOR) from TBDECRETO where MMAA <= %1 "
                           "group by 1, 2, 3, 4, 5 union all select TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP, sum(VALOR) "
                           "from TBREMANEJAMENTO where MMAA <= %1 group by 1, 2, 3, 4, 5")
                .arg(ate)
                .toStdString(),
            QStringLiteral("select NEMP, ORGAO, FUNCAO, SUBFUNCAO, NDESP, MMAA, VALOR from TBEMPENHO where MMAA <= %1")
                .arg(ate)
                .toStdString(),
            QStringLiteral("select EMPENHO, MMAA, sum(VALOR) from TBESTORNOEMP where MMAA <= %1 group by 1, 2 union "
                           "all select EMPENHO, MMAA, sum(VALOR) from TBLIQUIDACAO where MMAA <= %1 group by 1, 2 "
                           "union all select EMPENHO, MMAA, sum(VALOR) from TBESTORNOLIQ where MMAA <= %1 group by 1, "
                           "2 union all select NEMP, MMAA, sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and "
                           "TPLANCAMENTO in (1, 2) and MMAA <= %1 group by TPLANCAMENTO, NEMP, MMAA")
                .arg(ate)
                .toStdString()};
}

// The grouped selects of the Anexo I revenue.
std::vector<std::string> selectsReceitaAnexoI(const ContextoAnexo& c)
{
    return {
        "select CODIGO, DESCRICAO from TBRECEITA_STNTCE where substring(CODIGO from 4 for 5) = '00000'",
        QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = %1").arg(c.versaoReceita).toStdString(),
        QStringLiteral("select CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC, sum(VALOR) from TBCAIXA where RD = 1 "
                       "and OE = 1 and MMAA <= '%1' group by 1, 2, 3, 4")
            .arg(c.competencia)
            .toStdString(),
        QStringLiteral("select CODIGO, TIPO_LANC, sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = '%1' group by "
                       "1, 2")
            .arg(c.ano)
            .toStdString()};
}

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

// The grouped selects of the health annex (2020 and 2021 tables).
std::vector<std::string> selectsAnexoXII(const ContextoAnexo& c)
{
    const QString ate = u'\'' + c.competencia + u'\'';
    return {
        QStringLiteral("select CODIGO, CODIGOSTN from TBRECEITA where VERSAO = %1").arg(c.versaoReceita).toStdString(),
        QStringLiteral("select CODIGO, FONTE, sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = '%1' and TIPO_LANC = 1 "
                       "group by 1, 2")
            .arg(c.ano)
            .toStdString(),
        QStringLiteral("select CODRECEITA, TPPAGO, TPLANCAMENTO, sum(VALOR) from TBCAIXA where RD = 1 and OE = 1 and "
                       "TIPO_LAN_REC = 1 and TPLANCAMENTO in (1, 2) and MMAA <= %1 group by 1, 2, 3")
            .arg(ate)
            .toStdString(),
        QStringLiteral("select FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 1), FONTE, sum(VL_LEIATUAL) from "
                       "TBLOADESPESAS where ANOLOA = '%1' group by 1, 2, 3, 4")
            .arg(c.ano)
            .toStdString(),
        QStringLiteral("select TIPO, FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 1), FONTE, sum(VALOR) from "
                       "TBDECRETO where MMAA <= %1 group by 1, 2, 3, 4, 5 union all select TIPO, FUNCAO, SUBFUNCAO, "
                       "substring(NDESP from 1 for 1), FONTE, sum(VALOR) from TBREMANEJAMENTO where MMAA <= %1 group "
                       "by 1, 2, 3, 4, 5")
            .arg(ate)
            .toStdString(),
        QStringLiteral("select NEMP, FUNCAO, SUBFUNCAO, substring(NDESP from 1 for 1), FONTE, VALOR from TBEMPENHO "
                       "where MMAA <= %1 and TPMETA > '1'")
            .arg(ate)
            .toStdString(),
        QStringLiteral("select EMPENHO, sum(VALOR) from TBESTORNOEMP where MMAA <= %1 group by 1 union all select "
                       "EMPENHO, sum(VALOR) from TBLIQUIDACAO where MMAA <= %1 group by 1 union all select EMPENHO, "
                       "sum(VALOR) from TBESTORNOLIQ where MMAA <= %1 group by 1 union all select NEMP, sum(VL_EMP) "
                       "from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and NEMP is not null and MMAA "
                       "<= %1 group by TPLANCAMENTO, NEMP")
            .arg(ate)
            .toStdString(),
        "select * from TBEXECUCAO_RP_ASPS order by EXERCICIO desc"};
}

struct Anexo {
    const char* nome;
    // Runs the annex once; answers the statements it sent.
    std::function<int(db::Database&, const ContextoAnexo&, EdicaoRREO)> rodar;
    // The floor's grouped selects.
    std::function<std::vector<std::string>(const ContextoAnexo&)> selects;
};

const Anexo kAnexos[] = {
    {"Anexo III (RCL)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoIII r = GerarAnexoIII(banco, c, e, c.parametros.texto(QStringLiteral("AN_INICIO")));
         // The lock, the delete and one insert per row.
         return r.consultas + 2 + r.linhas.tamanho();
     },
     [](const ContextoAnexo& c) {
         return selectsAnexoIII(mesesJanelaRCL(c.parametros.texto(QStringLiteral("AN_INICIO"))), c.ano);
     }},
    {"Anexo I (receita)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoIReceita r = GerarAnexoIReceita(banco, c, e);
         return r.consultas + 2 + r.linhas.tamanho();
     },
     selectsReceitaAnexoI},
    {"Anexo I (despesa e balanco)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoIDespesa r = GerarAnexoIDespesa(banco, c, e);
         // The lock, the delete, one insert per row, and the balance step's
         // read and at most four edits.
         return r.consultas + 2 + r.linhas.tamanho() + 5;
     },
     selectsDespesa},
    {"Anexo II (funcao/subfuncao)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         const ResultadoAnexoII r = GerarAnexoII(banco, c, e);
         return r.consultas + 2 + r.linhas.tamanho();
     },
     selectsDespesa},
    // Up to 2019 the health annex has no table yet: nothing is run or measured.
    {"Anexo XII (saude)",
     [](db::Database& banco, const ContextoAnexo& c, EdicaoRREO e) {
         if (!edicaoAnexoXII(e))
             return 0;
         const ResultadoAnexoXII r = GerarAnexoXII(banco, c, e);
         return r.consultas + 2 + r.linhas.tamanho();
     },
     [](const ContextoAnexo& c) {
         return edicaoDaCompetencia(c.competencia) && edicaoAnexoXII(*edicaoDaCompetencia(c.competencia))
                    ? selectsAnexoXII(c)
                    : std::vector<std::string>{};
     }},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Mede os anexos do RREO em anos gerados, um por edição."));
    opcoes.addHelpOption();
    opcoes.addOption(
        {QStringLiteral("banco"), QStringLiteral("Banco de um ano gerado (repetível)."), QStringLiteral("arquivo")});
    opcoes.process(app);
    const QStringList bancos = opcoes.values(QStringLiteral("banco"));
    if (bancos.isEmpty()) {
        escrever(QStringLiteral("Informe ao menos um --banco.\n"), stderr);
        return 2;
    }
    try {
        bool dentroDaMeta = true;
        for (const QString& origem : bancos) {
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
            ctx().CompetenciaAtual = QStringLiteral("12") + ano;
            ctx().VersaoReceita = QStringLiteral("2");
            const ContextoAnexo c = contextoAnexoAtual(banco);
            const std::optional<EdicaoRREO> e = edicaoDaCompetencia(c.competencia);
            if (!e) {
                escrever(QStringLiteral("%1: exercício %2 sem edição\n").arg(origem, ano));
                continue;
            }
            escrever(QStringLiteral("Exercício %1 (%2)\n").arg(ano, origem));
            for (const Anexo& a : kAnexos) {
                std::vector<double> tempos, pisos;
                int comandos = 0;
                for (int i = 0; i < kRodadas; ++i) {
                    QElapsedTimer r;
                    r.start();
                    comandos = a.rodar(banco, c, *e);
                    tempos.push_back(ms(r));
                    pisos.push_back(piso(destino, a.selects(c)));
                }
                const double t = mediana(tempos), chao = mediana(pisos);
                const double razao = chao > 0 ? t / chao : 0;
                dentroDaMeta = dentroDaMeta && razao <= kMeta;
                escrever(QStringLiteral("  %1: %2 ms, %3 comandos; piso (somas agrupadas, cliente cru) %4 ms; "
                                        "razão %5 (meta %6)\n")
                             .arg(QLatin1String(a.nome))
                             .arg(t, 0, 'f', 1)
                             .arg(comandos)
                             .arg(chao, 0, 'f', 1)
                             .arg(razao, 0, 'f', 2)
                             .arg(kMeta, 0, 'f', 0));
            }
            banco.disconnect();
        }
        return dentroDaMeta ? 0 : 1;
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Erro: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
}
