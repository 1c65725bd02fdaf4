/*
 * Runs the loading steps of a session and turns their exceptions into a false result, on which the
 * caller ends the program. It also supplies the competência and the caption that the main window
 * shows.
 */
#include "shell/Inicio.h"

#include "core/ConfigFiles.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/Sessao.h"

#include <algorithm>
#include <exception>

namespace tavrin {

bool LerTerminalService()
{
    const auto linha = lerPrimeiraLinha(ctx().caminhoPrograma(QStringLiteral("Config/TS.ini")));
    return linha && linha->toUpper() == u"TRUE";
}

bool CarregarSessao(db::Database& banco, const QDate& hoje, const std::function<void(bool)>& espera)
{
    try {
        // The work group is loaded only once the year's database has been prepared.
        return PrepararBancoAno(banco, hoje, espera) && CarregarGrupoTrabalho(banco);
    } catch (const std::exception&) {
        return false;
    }
}

bool RecarregarContexto(db::Database& banco)
{
    try {
        if (!CarregarGrupoTrabalho(banco))
            return false;
        LerControleAno(banco);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool MudarGrupoTrabalho(db::Database& banco)
{
    bool escolha = false;
    try {
        // Asked before the reload; the answer is used only afterwards, to choose the message.
        escolha = HaGrupoParaEscolher(banco);
    } catch (const std::exception&) {
        return false;
    }
    if (!RecarregarContexto(banco))
        return false;
    // A session left without a work group takes precedence over the notice that there was nothing
    // to choose. Both cases still return true.
    if (SessaoSemGrupoTrabalho())
        ui().info(MsgSessaoSemGrupoTrabalho(), kCaptionSelecaoGrupo);
    else if (!escolha)
        ui().info(MsgSemGrupoParaEscolher(), kCaptionSelecaoGrupo);
    return true;
}

bool PodeMudarCompetencia(int nivel)
{
    return nivel == 1 || nivel == 2 || nivel == 3 || nivel == 5 || nivel == 7;
}

std::pair<QString, QString> CompetenciaArmazenada(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select MM, AA from TBNOTAS"));
    q.open();
    // Without a control row both texts are empty.
    if (q.eof())
        return {};
    return {q.field("MM").asString().trimmed(), q.field("AA").asString().trimmed()};
}

QString CaptionBarraPrincipal()
{
    // The exercise the session works in once there is one (after the login,
    // and after "Mudar Exercício"); the product's own year before.
    const QString ano = ctx().AnoExercicio.trimmed();
    // Anything but four digits falls back to the fixed year: " 2024 " gives "KVEL2024", "24" gives
    // "KVEL2021".
    const bool temAno = ano.size() == 4 && std::all_of(ano.begin(), ano.end(), [](QChar ch) { return ch.isDigit(); });
    return QStringLiteral("KVEL") + (temAno ? ano : QStringLiteral("2021")) +
           QStringLiteral(" - Dazorez uz Avadararodizo Derorav (V") + ctx().VersaoSistema + u')';
}

} // namespace tavrin
