// The fiscal statements (RGF, the emission's own steps and the RREO annexes
// the emission form prints) on a generated large year: per measurement the
// time of its run (the median of a few runs) beside the raw floor of the
// same reads, through the Firebird client alone, and their ratio.
// Usage: fiscal_bench --banco ano-2021.fdb [--competencia 122021] [--medida "Anexo V"]
// The database (a year of gerar-ano with its fiscal parameters) is copied
// into a temporary folder first: the measurements write their rows.
#include "ClienteCru.h"
#include "Medicao.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoIX_OperacoesCredito.h"
#include "fiscal/anexos/AnexoXI_AlienacaoAtivos.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/TQr_REO_AnexoIX_RecOPCredito_DespCapital.h"
#include "fiscal/anexos/TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos.h"
#include "fiscal/emissao/DemonstrativoDespesaPessoal.h"
#include "fiscal/emissao/DespesaFuncaoSubfuncaoFonte.h"
#include "fiscal/emissao/DisponibilidadeCaixa.h"
#include "fiscal/limites/AplicacaoRecursos.h"
#include "fiscal/limites/LimitesLegais.h"
#include "shell/Bancos.h"
#include "shell/TdmRelFinanceiro.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCommandLineParser>
#include <QGuiApplication>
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

struct Medida {
    const char* nome;
    // One run of the work measured.
    std::function<void(db::Database&, const ContextoAnexo&)> rodar;
    // The floor's selects (the same reads, grouped, through the raw client).
    std::function<std::vector<std::string>(const ContextoAnexo&)> selects;
};

// The expense reads of the by-fonte report, grouped: appropriations,
// decrees and reallocations, commitments, their movements.
std::vector<std::string> leiturasDespesaPorFonte(const ContextoAnexo& c)
{
    const std::string ano = c.ano.toStdString(), comp = c.competencia.toStdString();
    return {"select ORGAO, FUNCAO, SUBFUNCAO, NDESP, FONTE, sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '" +
                ano + "' group by ORGAO, FUNCAO, SUBFUNCAO, NDESP, FONTE",
            "select TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP, FONTE, sum(VALOR) from TBDECRETO where MMAA <= '" + comp +
                "' group by TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP, FONTE",
            "select TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP, FONTE, sum(VALOR) from TBREMANEJAMENTO where MMAA <= '" +
                comp + "' group by TIPO, ORGAO, FUNCAO, SUBFUNCAO, NDESP, FONTE",
            "select NEMP, ORGAO, FUNCAO, SUBFUNCAO, NDESP, FONTE, MMAA, VALOR from TBEMPENHO where MMAA <= '" + comp +
                "'",
            "select EMPENHO, MMAA, sum(VALOR) from TBLIQUIDACAO where MMAA <= '" + comp + "' group by EMPENHO, MMAA",
            "select NEMP, MMAA, sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and MMAA <= '" + comp +
                "' group by NEMP, MMAA"};
}

// The books Anexos IX and XI sum: revenue forecast and receipts, capital
// appropriations and commitments.
std::vector<std::string> leiturasAnexosIXeXI(const ContextoAnexo& c)
{
    const std::string ano = c.ano.toStdString(), comp = c.competencia.toStdString();
    return {"select CODIGO, FONTE, TIPO_LANC, sum(VL_LEIATUAL) from TBLOARECEITA where ANOLOA = '" + ano +
                "' group by CODIGO, FONTE, TIPO_LANC",
            "select CODRECEITA, TPPAGO, TPLANCAMENTO, TIPO_LAN_REC, sum(VALOR) from TBCAIXA where RD = 1 and OE = 1 "
            "and MMAA <= '" +
                comp + "' group by CODRECEITA, TPPAGO, TPLANCAMENTO, TIPO_LAN_REC",
            "select NDESP, FONTE, sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '" + ano +
                "' and NDESP starting with '4' group by NDESP, FONTE",
            "select NEMP, NDESP, VALOR from TBEMPENHO where MMAA <= '" + comp + "' and NDESP starting with '4'"};
}

// The reads of RGF Anexo I, grouped: the liquidations and their reversals
// by commitment and month, the commitments of personnel (category 1), and
// the previous exercise's register by appropriation and month.
std::vector<std::string> leiturasAnexoI(const ContextoAnexo&)
{
    return {
        "select EMPENHO, MMAA, sum(VALOR) from TBLIQUIDACAO group by 1, 2",
        "select EMPENHO, MMAA, sum(VALOR) from TBESTORNOLIQ group by 1, 2",
        "select NEMP, NDESP, SUBELEMENTO_STN, ORGAO, FONTE, MMAA from TBEMPENHO where substring(NDESP from 2 for 1) "
        "= '1'",
        "select MMAA, ORGAO, NDESP, FONTE, sum(VALOR_LIQ) from TBDESPESAEXERCANT group by 1, 2, 3, 4"};
}

// The reads of RGF Anexo V, grouped: the cash rows by account, fonte and
// kind up to the end of the period, the commitments, the rows that move
// them and the restos a pagar.
std::vector<std::string> leiturasAnexoV(const ContextoAnexo& c)
{
    const std::string comp = "'" + c.competencia.toStdString() + "'";
    return {
        "select CODCONTA, CHAVE, TPPAGO, RD, OE, TPLANCAMENTO, sum(VALOR) from TBCAIXA group by 1, 2, 3, 4, 5, 6",
        "select NEMP, ORGAO, FONTE, MMAA, VALOR from TBEMPENHO where MMAA <= " + comp,
        "select NEMP, TPLANCAMENTO, sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) "
        "and MMAA <= " +
            comp + " group by 1, 2",
        "select EMPENHO, LIQUIDADO, TIPO_MOTIVO, sum(VALOR) from TBESTORNOEMP where MMAA <= " + comp +
            " group by 1, 2, 3",
        "select EMPENHO, ORGAO, sum(VALOR) from TBLIQUIDACAO where MMAA <= " + comp + " group by 1, 2",
        "select EMPENHO, ORGAO, sum(VALOR) from TBESTORNOLIQ where MMAA <= " + comp + " group by 1, 2",
        "select NEMP, ANO, ORGAO, FONTE, VALOR_RP_NP, VALOR_RP_P from TBRESTOSAPG",
        "select NEMP_RP, ANO_RP, TPLANCAMENTO, sum(VL_PG_RPNP), sum(VL_PG_RPP) from TBCAIXA where RD = 2 and OE = 2 "
        "and TPLANCAMENTO in (1, 2) and MMAA <= " +
            comp + " group by 1, 2, 3",
        "select NEMP, ANO, LIQUIDADO, sum(VALOR) from TBCANCEL_RESTOS where MMAA <= " + comp + " group by 1, 2, 3"};
}

// The reads of the legal limits' statement 01, grouped.
std::vector<std::string> leiturasLimites01(const ContextoAnexo& c)
{
    const std::string comp = "'" + c.competencia.toStdString() + "'";
    return {"select CODRECEITA, CODCONTA, TIPO_LAN_REC, TPLANCAMENTO, sum(VALOR) from TBCAIXA where RD = 1 and OE = 1 "
            "and MMAA <= " +
                comp + " group by 1, 2, 3, 4",
            "select NEMP, ORGAO, NDESP, MMAA, VALOR from TBEMPENHO where MMAA <= " + comp,
            "select EMPENHO, sum(VALOR) from TBESTORNOEMP where MMAA <= " + comp + " group by 1"};
}

// The reads of the MDE application rows, grouped.
std::vector<std::string> leiturasAplicacaoMDE(const ContextoAnexo& c)
{
    const std::string comp = "'" + c.competencia.toStdString() + "'";
    return {"select CODRECEITA, MMAA, TPLANCAMENTO, TIPO_LAN_REC, sum(VALOR) from TBCAIXA where RD = 1 and OE = 1 "
            "and MMAA <= " +
                comp + " group by 1, 2, 3, 4",
            "select CODIGO, DESCR from TBRECEITA where VERSAO = " + c.versaoReceita.toStdString(),
            "select NEMP, SUBFUNCAO, FONTE, FORNECEDOR from TBEMPENHO where SUBFUNCAO in ('361', '365', '366', "
            "'367')",
            "select EMPENHO, MMAA, sum(VALOR) from TBLIQUIDACAO where MMAA <= " + comp + " group by 1, 2",
            "select EMPENHO, MMAA, sum(VALOR) from TBESTORNOLIQ where MMAA <= " + comp + " group by 1, 2",
            "select CPFCNPJ, NOME from TBFORNEC"};
}

// One entry per measurement, in the order printed.
const std::vector<Medida>& medidas()
{
    static const std::vector<Medida> lista{
        {"Despesa por função/subfunção/fonte (agrupada)",
         [](db::Database& b, const ContextoAnexo& c) { GerarDespesaFuncaoSubfuncaoFonte(b, c); },
         leiturasDespesaPorFonte},
        {"Despesa por função/subfunção/fonte (por linha)",
         [](db::Database& b, const ContextoAnexo& c) { montarDespesaFuncaoSubfuncaoFontePorLinha(b, c); },
         leiturasDespesaPorFonte},
        {"RREO Anexo IX (somas e impressão)",
         [](db::Database& b, const ContextoAnexo& c) {
             const EdicaoAnexoIX& e = edicaoAnexoIX(c.ano);
             TQr_REO_AnexoIX_RecOPCredito_DespCapital rel(b, e, calcularAnexoIX(b, e, entradaAnexosIXeXI(c, c.ano)));
             rel.prepare();
         },
         leiturasAnexosIXeXI},
        {"RREO Anexo XI (somas e impressão)",
         [](db::Database& b, const ContextoAnexo& c) {
             const EntradaAnexosIXeXI entrada = entradaAnexosIXeXI(c, c.ano);
             TQr_REO_AnexoXI_RecAlienacaoAtivos_AplicacaoRecursos rel(b, entrada.ano,
                                                                      calcularAnexoXI(b, entrada, c.parametros));
             rel.prepare();
         },
         leiturasAnexosIXeXI},
        // RGF Anexo I, one preparation of the year's edition with the registry,
        // month by month and by window; the floor reads the rows it sums,
        // grouped: the liquidations and reversals by commitment and month,
        // the personnel commitments, the previous exercise's register.
        {"RGF Anexo I (rotina mensal)",
         [](db::Database& b, const ContextoAnexo& c) {
             calcularDespesaPessoal(b, edicaoDespesaPessoal(c.ano), EscopoDespesaPessoal::atual(b), false,
                                    mesesJanelaRCL(c.parametros.texto(QStringLiteral("AN_INICIO"))),
                                    CalculoDespesaPessoal::PorMes);
         },
         leiturasAnexoI},
        {"RGF Anexo I (janela)",
         [](db::Database& b, const ContextoAnexo& c) {
             calcularDespesaPessoal(b, edicaoDespesaPessoal(c.ano), EscopoDespesaPessoal::atual(b), false,
                                    mesesJanelaRCL(c.parametros.texto(QStringLiteral("AN_INICIO"))),
                                    CalculoDespesaPessoal::Janela);
         },
         leiturasAnexoI},
        // RGF Anexo V of the executive, built and written; the floor reads the
        // rows it sums, grouped: the cash by account and fonte, the
        // commitments, their payments, annulments, liquidations and reversals,
        // and the restos a pagar with their payments and cancellations.
        {"RGF Anexo V (executivo)",
         [](db::Database& b, const ContextoAnexo& c) { GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(b, c); },
         leiturasAnexoV},
        // The legal limits' statement 01: the receipts by code, account and
        // kind, the commitments and their annulments.
        {"Limites Legais 01 (execução orçamentária)",
         [](db::Database& b, const ContextoAnexo& c) {
             const auto modulo = TdmRelFinanceiro::criar();
             SlotsGraficoLimites s;
             quadroExecucaoOrcamentaria(b, c.competencia, s);
         },
         leiturasLimites01},
        // The MDE application rows: the receipts by code, month and kind, the
        // education commitments with their suppliers, their liquidations and
        // reversals by month.
        {"Aplicação de recursos na educação - MDE (linhas 800)",
         [](db::Database& b, const ContextoAnexo& c) {
             GerarAplicacaoRecursosEducacaoSaude(b, 2, c.cpf, c.competencia, c.versaoReceita);
         },
         leiturasAplicacaoMDE},
    };
    return lista;
}

} // namespace

int main(int argc, char** argv)
{
    // RREO Anexos IX and XI are laid out as reports, and a layout measures
    // its text through the GUI's fonts: no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(QStringLiteral("Mede os relatórios fiscais num ano gerado."));
    opcoes.addHelpOption();
    opcoes.addOption({QStringLiteral("banco"), QStringLiteral("Banco de um ano gerado."), QStringLiteral("arquivo")});
    opcoes.addOption({QStringLiteral("competencia"), QStringLiteral("Competência MMAAAA (dezembro do ano: padrão)."),
                      QStringLiteral("mmaaaa")});
    opcoes.addOption(
        {QStringLiteral("medida"), QStringLiteral("Só as medidas cujo nome contém o texto."), QStringLiteral("texto")});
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
        // The shared sum queries (statement 01 of the legal limits) read the program's year database.
        BancoAno().connect(destino);
        const ParametrosRREO p = lerParametrosRREO(banco);
        const QString ano = p.texto(QStringLiteral("ANO_ATUA"));
        ctx().CpfOperador = QStringLiteral("52998224725");
        ctx().CompetenciaAtual = opcoes.isSet(QStringLiteral("competencia"))
                                     ? opcoes.value(QStringLiteral("competencia"))
                                     : QStringLiteral("12") + ano;
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        const ContextoAnexo c = contextoAnexoAtual(banco);
        escrever(QStringLiteral("Exercício %1, competência %2 (%3)\n").arg(ano, c.competencia, origem));
        const QString so = opcoes.value(QStringLiteral("medida"));
        for (const Medida& m : medidas()) {
            if (!QString::fromUtf8(m.nome).contains(so))
                continue;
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
                         .arg(QString::fromUtf8(m.nome))
                         .arg(t, 0, 'f', 1)
                         .arg(chao, 0, 'f', 1)
                         .arg(chao > 0 ? t / chao : 0, 0, 'f', 2));
        }
        BancoAno().disconnect();
        banco.disconnect();
        return 0;
    } catch (const std::exception& e) {
        escrever(QStringLiteral("Erro: %1\n").arg(QString::fromUtf8(e.what())), stderr);
        return 1;
    }
}
