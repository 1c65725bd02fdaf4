#include "accounting/msc/RegistroMSC.h"

#include "accounting/lancamentos/RegistroLancamentos.h"
#include "accounting/msc/ArquivoLabPI.h"
#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/LayoutDelimitado.h"
#include "accounting/msc/TemplateMSC.h"
#include "accounting/msc/ValidacaoMSC.h"
#include "core/Contexto.h"
#include "db/DbError.h"
#include "execution/ArquivosExternos.h"

#include <exception>

namespace tavrin {

namespace {

// The page hands the powers as the text of an SQL list ("'10131', '10132'");
// here they become values to bind.
QStringList codigosPoderes(const QString& lista)
{
    QStringList codigos;
    for (QString c : lista.split(u',')) {
        c.remove(u'\'');
        c = c.trimmed();
        if (!c.isEmpty())
            codigos << c;
    }
    return codigos;
}

// The page says that the file failed and, after it, what stopped it (an
// account the layout cannot hold, a file that cannot be written, a refused
// statement).
ResultadoEscritor executar(const std::function<void()>& escrever)
{
    try {
        escrever();
        return true;
    } catch (const FalhaArquivo& f) {
        return {false, f.motivo()};
    } catch (const db::DbError& e) {
        return {false, e.message()};
    } catch (const std::exception& e) {
        return {false, QString::fromUtf8(e.what())};
    }
}

} // namespace

void registrarArquivosMSC(db::Database& banco)
{
    EscritoresContabeis& e = escritoresContabeis();
    e.GerarMSCCsv = [&banco](const QString& arquivo, const QString& poderes, const QString& tipo) -> ResultadoEscritor {
        const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
        if (!competencia)
            return false;
        return executar([&] {
            gerarMscCsv(banco, arquivo, codigosPoderes(poderes),
                        tipo.trimmed() == u"2" ? TipoMSC::Encerramento : TipoMSC::Mensal, *competencia);
        });
    };
    // The lines the competência's file reads: an earlier month's file leaves
    // the later lines for the file that reads them.
    e.ValidarInformacoesComplementaresMSC = [&banco] {
        const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
        if (!competencia)
            return ResultadoEscritor(false);
        return executar([&] { validarInformacoesComplementaresMSC(banco, *competencia); });
    };
    // The page's rebuild writes the lines already in line, so the
    // validation that follows it rewrites none of them again.
    e.GerarLancamentosContabeisMSC = [&banco]() -> QString {
        const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
        if (!competencia)
            return kMsgCompetenciaLancamentos + ctx().CompetenciaAtual;
        return respostaGeracao(gerarLancamentosValidadosMSC(banco, *competencia));
    };
    e.MotivoSemLeiauteMSC = [&banco]() -> QString {
        const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
        return competencia ? motivoSemLeiauteMSC(banco, competencia->ano()) : QString();
    };
    e.GerarArquivoLabPI = [&banco](const QString& arquivo) -> ResultadoEscritor {
        const auto competencia = Competencia::deMMAAAA(ctx().CompetenciaAtual);
        if (!competencia)
            return false;
        return executar([&] { gerarArquivoLabPI(banco, arquivo, *competencia); });
    };
}

} // namespace tavrin
