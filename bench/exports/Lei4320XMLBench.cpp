// The Lei 4.320 blocks of contas_anuais.xml on the measured year, its
// monthly totals updated to December first (not timed): each block beside
// every statement it sent, run again through the raw client.
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"

#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "core/Contexto.h"
#include "exports/siai/xml/BlocosLei4320.h"

#include <stdexcept>

namespace tavrin::bench {

namespace {

const QString kOperadorLei4320 = QStringLiteral("00000000000");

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
        for (const char* elemento :
             {"anexo01", "anexo02", "anexo06", "anexo07", "anexo08", "anexo09", "anexo10", "anexo11"}) {
            const BlocoContasAnuais& bloco = blocoContasAnuais(elemento);
            const RodadaMedida r = medirRodada(m, [&] {
                pugi::xml_document doc;
                bloco.escrever(c, doc.append_child(elemento));
            });
            m.linha(QString::fromLatin1(elemento), r.ms, r.piso.ms, r.resumo());
        }
    }};

} // namespace

} // namespace tavrin::bench
