// SIAI annexes 29 to 37 (the LDO goals and risks) on the measured year: the
// nine generators of 2019 together beside every statement they sent, run
// again through the raw client.
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/AnexosLdo.h"

namespace tavrin::bench {

namespace {

using GeradorLdo = void (*)(db::Database&, const ValoresSiai&, const QString&);

const RegistroMedida anexosLdo{
    "SIAI A29_-A37_ 2019", [](MedidaExportacao& m) {
        const std::pair<const char*, GeradorLdo> geradores[] = {
            {"A29_", GerarSIAI_Anexo29_MetasAnuais_2019},     {"A30_", GerarSIAI_Anexo30_AvaliacaoMetasAnterior_2019},
            {"A31_", GerarSIAI_Anexo31_MetasFiscais_2019},    {"A32_", GerarSIAI_Anexo32_EvolucaoPatrimonio_2019},
            {"A33_", GerarSIAI_Anexo33_AlienacaoAtivos_2019}, {"A34_", GerarSIAI_Anexo34_SituacaoRPPS_2019},
            {"A35_", GerarSIAI_Anexo35_RenunciaReceita_2019}, {"A36_", GerarSIAI_Anexo36_MargemExpansao_2019},
            {"A37_", GerarSIAI_Anexo37_RiscosFiscais_2019},
        };
        ValoresSiai v = valoresBenchSiai(m);
        v.ano = 2019; // the LDO annexes' edition
        const RodadaMedida r = medirRodada(m, [&] {
            for (const auto& [codigo, gerar] : geradores)
                gerar(m.banco, v, arquivoAnexoSiai(m.pasta, QString::fromLatin1(codigo), v.periodo()));
        });
        m.linha(QStringLiteral("A29_-A37_ (tbLDO)"), r.ms, r.piso.ms, r.resumo());
    }};

} // namespace

} // namespace tavrin::bench
