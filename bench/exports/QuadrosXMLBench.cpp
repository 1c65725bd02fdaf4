// The quadros of contas_anuais.xml on the measured year: the bank accounts,
// the appropriation totals, the RGPS and debt agreements and the programmes
// of 2021, and the education and health quadros with their 2018 statements
// run on the same rows; each block beside the raw read of the rows it sums.
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"

#include "core/Contexto.h"
#include "exports/siai/xml/ContasAnuaisXML.h"

#include <QElapsedTimer>

namespace tavrin::bench {

namespace {

const QString kOperadorQuadros = QStringLiteral("00000000000");

const std::string kPisoEmpenhosQuadros = "select NEMP, PROGRAMA, ACAO, FUNCAO, MMAA, VALOR from TBEMPENHO";
const std::string kPisoDotacoesQuadros =
    "select PROGRAMA, ACAO, VL_LEIATUAL, VL_SUP from TBLOADESPESAS where ANOLOA = '2021'";

struct QuadroMedido {
    const char* elemento;
    int ano;
    std::vector<std::string> piso;
};

const RegistroMedida kQuadros{
    "SIAI contas_anuais.xml quadros", [](MedidaExportacao& m) {
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        const std::vector<QuadroMedido> blocos{
            {"quadro03",
             2021,
             {"select CODIGO, BANCO, CONTA, TIPO_CC from TBPCONTAS where TIPOCONTA = '1'",
              "select CODCONTA, CHAVE, DC, VALOR from TBCAIXA where DATAMOV < '2022-01-01'"}},
            {"quadro05",
             2021,
             {kPisoDotacoesQuadros, kPisoEmpenhosQuadros, "select EMPENHO, VALOR from TBESTORNOEMP",
              "select TIPO, VALOR from TBDECRETO"}},
            {"quadro06",
             2018,
             {"select CODRECEITA, TPPAGO, MMAA, VALOR from TBCAIXA where RD = 1", kPisoEmpenhosQuadros}},
            {"quadro07",
             2018,
             {"select CODRECEITA, TPPAGO, MMAA, VALOR from TBCAIXA where RD = 1", kPisoEmpenhosQuadros}},
            {"quadro09",
             2021,
             {"select TIPO, SEQUENCIA, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, REFERENCIA1, REFERENCIA2 "
              "from TBREL_CONTABIL where RELATORIO = 1000",
              "select NEMP, PARCELA, DATAMOV, VL_EMP from TBCAIXA where RD = 2 and OE = 1"}},
            {"quadro12",
             2021,
             {kPisoDotacoesQuadros, kPisoEmpenhosQuadros, "select EMPENHO, VALOR from TBLIQUIDACAO",
              "select EMPENHO, VALOR from TBESTORNOEMP"}},
        };
        for (const QuadroMedido& b : blocos) {
            const ParametrosContasAnuais p{m.pasta, b.ano, {}, kOperadorQuadros, QStringLiteral("bench"), QString()};
            ContextoContasAnuais c{m.banco, p};
            pugi::xml_document doc;
            QElapsedTimer t;
            t.start();
            blocoContasAnuais(b.elemento).escrever(c, doc.append_child(b.elemento));
            const double trabalho = ms(t);
            m.linha(QString::fromLatin1(b.elemento), trabalho, piso(m.caminhoBanco, b.piso));
        }
    }};

} // namespace

} // namespace tavrin::bench
