// The quadros of contas_anuais.xml on the measured year: the bank accounts,
// the appropriation totals, the RGPS and debt agreements and the programmes
// of 2021, and the education and health quadros with their 2018 statements
// run on the same rows; each block beside every statement it sent, run again
// through the raw client.
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"

#include "core/Contexto.h"
#include "exports/siai/xml/ContasAnuaisXML.h"

namespace tavrin::bench {

namespace {

const QString kOperadorQuadros = QStringLiteral("00000000000");

const RegistroMedida kQuadros{
    "SIAI contas_anuais.xml quadros", [](MedidaExportacao& m) {
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        const std::pair<const char*, int> blocos[] = {{"quadro03", 2021}, {"quadro05", 2021}, {"quadro06", 2018},
                                                      {"quadro07", 2018}, {"quadro09", 2021}, {"quadro12", 2021}};
        for (const auto& bloco : blocos) {
            const char* elemento = bloco.first;
            const int ano = bloco.second;
            const ParametrosContasAnuais p{m.pasta, ano, {}, kOperadorQuadros, QStringLiteral("bench"), QString()};
            ContextoContasAnuais c{m.banco, p};
            const RodadaMedida r = medirRodada(m, [&] {
                pugi::xml_document doc;
                blocoContasAnuais(elemento).escrever(c, doc.append_child(elemento));
            });
            m.linha(QString::fromLatin1(elemento), r.ms, r.piso.ms, r.resumo());
        }
    }};

} // namespace

} // namespace tavrin::bench
