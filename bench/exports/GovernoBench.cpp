// SEFIP of December and the DIRF of the year of the managing unit with the
// most movements, each beside every statement it sent, run again through
// the raw client.
#include "core/Competencia.h"
#include "exports/MedidasExportacao.h"
#include "exports/governo/GeradorDirf.h"
#include "exports/governo/GeradorSefip.h"

namespace tavrin::bench {

namespace {

const RegistroMedida kGoverno{
    "SEFIP e DIRF", [](MedidaExportacao& m) {
        const QString ug = unidadeComMaisMovimentos(m.banco);
        // What the unit's registry holds for the two files.
        m.banco.execute(
            QStringLiteral(
                "update TBEMPRESA set CNPJRESP = CNPJ, RAZSOCIALRESP = RAZSOC, NOMERESP = 'CONTATO', RUARESP = 'RUA', "
                "NUMERORESP = '1', BAIRRORESP = 'CENTRO', CEPRESP = '58000000', CIDADERESP = CIDADE, UFRESP = UF, "
                "DDD = '83', TELCONTATO = '32221234', EMAIL = 'X@Y.GOV.BR', CODATIVIDADE = '8411600', FPAS = '58', "
                "OPSIMPLES = '1', ALICSAT = 2.00, CPFRESP = '52998224725' where UND_GESTORA = :ug"),
            {{"ug", ug}});

        OpcoesSefip s;
        s.competencia = Competencia(12, 2021);
        s.undGestora = ug;
        s.pasta = m.pasta;
        s.codigoRecolhimento = QStringLiteral("115");
        ResultadoSefip rs;
        const RodadaMedida sefip = medirRodada(m, [&] { rs = GeradorSefip(m.banco).gerar(s); });
        m.linha(QStringLiteral("SEFIP 12/2021"), sefip.ms, sefip.piso.ms,
                rs.gerado() ? QStringLiteral("%1 trabalhadores, %2").arg(rs.trabalhadores).arg(sefip.resumo())
                            : rs.mensagem().left(60));

        OpcoesDirf d;
        d.anoCalendario = 2021;
        d.undGestora = ug;
        d.pasta = m.pasta;
        d.conversorIrrf = QStringLiteral("702");
        d.conversorInss = QStringLiteral("703");
        d.todosFornecedores = true;
        ResultadoDirf rd;
        const RodadaMedida dirf = medirRodada(m, [&] { rd = GeradorDirf(m.banco).gerar(d); });
        m.linha(QStringLiteral("DIRF 2021"), dirf.ms, dirf.piso.ms,
                rd.gerado()
                    ? QStringLiteral("%1 beneficiários, %2").arg(rd.resumo.quantidadeBeneficiarios).arg(dirf.resumo())
                    : rd.mensagem.left(60));
    }};

} // namespace

} // namespace tavrin::bench
