// The Lei 4.320 blocks of contas_anuais.xml on the measured year, its
// monthly totals updated to December first (not timed): each block beside
// the raw read of the rows it sums (the appropriations, the expense totals,
// the budget revenue and the cash rows).
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"

#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "core/Contexto.h"
#include "exports/siai/xml/BlocosLei4320.h"

#include <QElapsedTimer>

#include <stdexcept>

namespace tavrin::bench {

namespace {

const QString kOperadorLei4320 = QStringLiteral("00000000000");

const std::string kPisoDotacoes = "select ORGAO, NDESP, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, FONTE, OV, FS, "
                                  "sum(coalesce(VL_VEMES, 0) + coalesce(VL_VEATMES, 0)) from TBLOADESPESAS where "
                                  "ANOLOA = '2021' group by ORGAO, NDESP, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, FONTE, "
                                  "OV, FS";

struct BlocoMedido {
    const char* elemento;
    std::vector<std::string> piso;
};

const RegistroMedida kLei4320{
    "SIAI contas_anuais.xml Lei 4.320", [](MedidaExportacao& m) {
        ctx().CompetenciaAtual = QStringLiteral("122021");
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        atualizacao::ParametrosAtualizacao pa;
        pa.competencia = QStringLiteral("122021");
        pa.indiceEscopo = atualizacao::ComIncorporacoes;
        pa.cpfOperador = kOperadorLei4320;
        const atualizacao::ResultadoAtualizacao ra = atualizacao::AtualizacaoMensal(m.banco, pa).executar();
        if (!ra.concluida)
            throw std::runtime_error(ra.mensagem.toStdString());

        const ParametrosContasAnuais p{m.pasta, 2021, {}, kOperadorLei4320, QStringLiteral("bench"), QString()};
        ContextoContasAnuais c{m.banco, p};
        const std::vector<BlocoMedido> blocos{
            {"anexo01", {kPisoDotacoes, "select CODIGO, sum(VALORATMES) from TBRECFOR group by CODIGO"}},
            {"anexo02",
             {"select CODIGO, VLEMPMES, VLEMPATEMES from TBDESPFOR where REL = '200'",
              "select distinct NDESP from TBRESTOSAPG"}},
            {"anexo06", {kPisoDotacoes}},
            {"anexo07", {kPisoDotacoes}},
            {"anexo08", {kPisoDotacoes}},
            {"anexo09", {kPisoDotacoes}},
            {"anexo10",
             {"select CODIGO, UND_GESTORA, TIPO_LANC, VL_LEIATUAL from TBLOARECEITA where ANOLOA = '2021'",
              "select CODRECEITA, sum(VALOR) from TBCAIXA where RD = 1 and OE = 1 group by CODRECEITA"}},
            {"anexo11",
             {"select ORGAO, NDESP, sum(VL_SUP), sum(VL_ESP), sum(VL_EXT), sum(VL_VEMES), "
              "sum(VL_VEATMES) from TBLOADESPESAS where ANOLOA = '2021' group by ORGAO, NDESP"}},
        };
        for (const BlocoMedido& b : blocos) {
            const BlocoContasAnuais& bloco = blocoContasAnuais(b.elemento);
            pugi::xml_document doc;
            QElapsedTimer t;
            t.start();
            bloco.escrever(c, doc.append_child(b.elemento));
            const double trabalho = ms(t);
            m.linha(QString::fromLatin1(b.elemento), trabalho, piso(m.caminhoBanco, b.piso));
        }
    }};

} // namespace

} // namespace tavrin::bench
