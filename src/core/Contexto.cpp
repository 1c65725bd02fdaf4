#include "core/Contexto.h"

#include "core/Competencia.h"
#include "core/Versao.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

namespace tavrin {

ContextoTrabalho& ctx()
{
    static ContextoTrabalho instance;
    return instance;
}

QString caminhoLocal(const QString& windowsPath)
{
    QString p = windowsPath;
    p.replace(u'\\', u'/');
    return p;
}

QString comBarraFinal(const QString& pasta)
{
    QString p = caminhoLocal(pasta);
    while (p.size() > 1 && p.endsWith(u"//"))
        p.chop(1);
    if (!p.isEmpty() && !p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString juntarCaminho(const QString& pasta, const QString& relativo)
{
    QString r = caminhoLocal(relativo);
    while (r.startsWith(u'/'))
        r.remove(0, 1);
    return comBarraFinal(pasta) + r;
}

QString ContextoTrabalho::caminhoPrograma(const QString& relativo) const
{
    return juntarCaminho(PastaPrograma, relativo);
}

void ContextoTrabalho::iniciar()
{
    *this = ContextoTrabalho{};
    VersaoSistema = kVersaoSistema;
    NotaRodape = QStringLiteral("TAVRIN - Sistema de Contabilidade Pública © %1 (TAVRIN V%2)")
                     .arg(QDate::currentDate().year())
                     .arg(kVersaoSistema);
    if (QCoreApplication::instance())
        PastaPrograma = comBarraFinal(QCoreApplication::applicationDirPath());
    else
        PastaPrograma = comBarraFinal(QDir::currentPath());
    VersaoReceita = QString::number(kVersaoReceitaPadrao);
    VersaoFonte = QStringLiteral("2");
    TipoContasRelatorio = QStringLiteral("Contabil");
    NumeroCopias = 3;
    ImprimirDataHora = false;
}

QDate dataCadastroSessao()
{
    const ContextoTrabalho& c = ctx();
    QDate sessao = QDate::fromString(c.DataSessao, QStringLiteral("dd/MM/yyyy"));
    if (!sessao.isValid())
        sessao = QDate::currentDate();
    const auto competencia = Competencia::deMMAAAA(c.CompetenciaAtual);
    return competencia ? diaCadastroNoExercicio(sessao, *competencia) : sessao;
}

} // namespace tavrin
