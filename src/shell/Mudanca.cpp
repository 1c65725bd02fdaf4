#include "shell/Mudanca.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/Bancos.h"
#include "shell/RegrasCompetencia.h"
#include "shell/Login.h"
#include "shell/Sessao.h"
#include "shell/UnidadesAno.h"

#include <QDate>
#include <QDir>
#include <algorithm>

namespace tavrin {

MudancaEntidade::MudancaEntidade(ModuloAcesso& acesso, int modo) : acesso_(acesso), modo_(modo)
{}

bool MudancaEntidade::iniciar()
{
    ContextoTrabalho& c = ctx();
    trocada_ = false;
    anoAntes_ = c.AnoExercicio;
    linhaAntes_ = c.DescricaoUnidadeSelecionada;
    if (modo_ == 3)
        c.AnoExercicio = PerguntarAnoExercicio(c.AnoExercicio);
    c.ServidorBanco = lerConfigServidor(QStringLiteral("ipServidor.ini"));
    try {
        acesso_.conectar();
        unidades_ = acesso_.itensDoAno(c.AnoExercicio, c.CpfOperador, c.TerminalService);
        if (unidades_.isEmpty())
            if (const QString msg = MsgAnoSemUnidades(BancoAcesso(), c.AnoExercicio, c.CpfOperador); !msg.isEmpty())
                ui().warning(msg, kCaptionAcessoSistema);
    } catch (const db::DbError& e) {
        ui().error(kMsgNaoConectou.arg(e.message(),
                                       c.ServidorBanco.isEmpty() ? QStringLiteral("Acesso Local") : c.ServidorBanco));
        return false;
    }
    return true;
}

bool MudancaEntidade::definirEntidade(std::optional<int> id)
{
    ContextoTrabalho& c = ctx();
    if (!id) {
        ui().warning(kMsgSelecioneUnidade, kCaptionAcessoSistema);
        return false;
    }
    const auto item =
        std::find_if(unidades_.cbegin(), unidades_.cend(), [&](const ItemUnidade& i) { return i.id == *id; });
    std::optional<UnidadeTrabalho> u;
    try {
        if (item != unidades_.cend())
            u = acesso_.unidade(*id);
    } catch (const db::DbError&) {}
    if (!u) {
        ui().warning(kMsgUnidadeNaoLocalizada);
        return false;
    }
    // A file that is there and was refused (damaged, or its check did not
    // pass it) is named with why; a missing one is not found.
    const auto naoAbriu = [&](const QString& motivo) {
        BancoAno().disconnect();
        if (motivo.isEmpty())
            ui().message(kCaptionAviso, kMsgBancoNaoLocalizado, MsgIcon::Error);
        else
            ui().error(motivo, kCaptionAviso);
        trocada_ = false;
        return false;
    };
    bool conectou = false;
    try {
        AbrirBancoUnidade(*u, c.AnoExercicio, true);
        conectou = true;
        // A damaged file may connect and fail at its first read.
        BancoAno().value(QStringLiteral("select count(*) from TBNOTAS"));
    } catch (const db::DbError& e) {
        return naoAbriu(MsgBancoNaoAbriu(ArquivoBancoUnidade(*u, c.AnoExercicio), e.message(), conectou));
    } catch (const std::exception&) {
        return naoAbriu(QString());
    }
    ui().info(kMsgUnidadeTrocada);
    LerControleAno(BancoAno());
    if (!AtualizarVersaoBanco(BancoAno(), espera)) {
        acesso_.desconectar();
        throw std::runtime_error("schema upgrade failed");
    }
    acesso_.desconectar();
    c.DescricaoUnidadeSelecionada = item->linha;
    trocada_ = true;
    return true;
}

void MudancaEntidade::cancelar()
{
    if (modo_ == 3)
        ctx().AnoExercicio = anoAntes_;
}

bool MudancaEntidade::fechar()
{
    if (trocada_)
        return true;
    ContextoTrabalho& c = ctx();
    // Closed without opening another unit (mode 3 by the window button too):
    // back to the year and unit that were open.
    c.AnoExercicio = anoAntes_;
    if (BancoAno().connected() && BancoAno().connection() == c.CaminhoBancoExercicio) {
        acesso_.desconectar();
        return true;
    }
    try {
        const auto u = acesso_.unidade(c.IdUnidade);
        if (!u)
            throw std::runtime_error("unit not found");
        c.ServidorBanco = lerConfigServidor(QStringLiteral("ipServidor.ini"));
        AbrirBancoUnidade(*u, c.AnoExercicio, false);
        LerControleAno(BancoAno());
        acesso_.desconectar();
        c.DescricaoUnidadeSelecionada = linhaAntes_;
        return true;
    } catch (const std::exception&) {
        ui().warning(kMsgErroIrrecuperavel, kCaptionAviso);
        return false;
    }
}

bool DefinirCompetencia(db::Database& banco, const QString& mmDigitado, const QString& aaaa)
{
    ContextoTrabalho& c = ctx();
    const QString mm = CompletarMes(mmDigitado);
    const CompetenciaDigitada digitada = ValidarCompetencia(mm, aaaa, c.AnoExercicio.toInt());
    if (!digitada.competencia) {
        ui().warning(digitada.erro, kCaptionCompetencia);
        return false;
    }
    const Competencia armazenada = *digitada.competencia;
    c.CompetenciaAtual = armazenada.mmaaaa();
    if (!ui().question(kCaptionSistema, QStringLiteral("Deseja manter a competência : ") + armazenada.mmBarraAaaa() +
                                            QStringLiteral(", para esta Unidade de Trabalho?"))) {
        for (;;) {
            c.CompetenciaAtual = armazenada.mmaaaa();
            const QString r =
                ui().inputBox(QStringLiteral("COMPETÊNCIA"),
                              QStringLiteral("Informe a COMPETÊNCIA para esta Unidade de Trabalho - Ex.: mmaaaa"),
                              armazenada.mmaaaa());
            if (r.size() != 6) {
                ui().warning(kMsgCompetenciaMMAAAA, kCaptionCompetencia);
                continue;
            }
            // Another year (or no month) is asked again without a word.
            if (const auto outra = CompetenciaDoAno(r, armazenada.ano())) {
                c.CompetenciaAtual = outra->mmaaaa();
                break;
            }
        }
    }
    // The fiscal periods follow the stored month, not a month kept only for this run.
    const PeriodosFiscais p = armazenada.periodosFiscais();
    banco.atomically([&](db::Transaction& t) {
        banco.execute(QStringLiteral("update TBNOTAS set MM = :mm, AA = :aa"), {{"mm", mm}, {"aa", aaaa}}, &t);
        GravarPeriodosFiscais(banco, p, t);
    });
    ui().info(kMsgCompetenciaAlterada, kCaptionCompetencia);
    c.PastaCapturaSagres = PastaCapturaSagresPara(aaaa, false);
    return true;
}

int GravarPeriodosFiscais(db::Database& banco, const PeriodosFiscais& p, db::Transaction& t)
{
    return banco.execute(
        QStringLiteral(
            "update TBINFOR_REORGF set ANO_ATUA = :ano, ANO_ANTERIOR = :anterior, MES_INICIO = :mes, "
            "BM_INICIO = :bmi, BM_FIM = :bmf, SM_INICIO = :smi, SM_FIM = :smf, AN_INICIO = :ani, AN_FIM = :anf"),
        {{"ano", p.ANO_ATUA},
         {"anterior", p.ANO_ANTERIOR},
         {"mes", p.MES_INICIO},
         {"bmi", p.BM_INICIO},
         {"bmf", p.BM_FIM},
         {"smi", p.SM_INICIO},
         {"smf", p.SM_FIM},
         {"ani", p.AN_INICIO},
         {"anf", p.AN_FIM}},
        &t);
}

} // namespace tavrin
