#include "exports/governo/UnidadeGestoraArquivo.h"

namespace tavrin {

QString msgUnidadeGestoraNaoCadastrada(const QString& codigo, const QString& unidade)
{
    const QString onde = QStringLiteral("cadastre-a em Tabelas → \"Informações da Unidade Gestora\".");
    const QString nome = unidade.trimmed();
    if (codigo.trimmed().isEmpty())
        return (nome.isEmpty() ? QStringLiteral("A unidade de trabalho") : u'"' + nome + u'"') +
               QStringLiteral(" não tem unidade gestora cadastrada: ") + onde;
    return QStringLiteral("A unidade gestora ") + codigo.trimmed() +
           (nome.isEmpty() ? QString() : QStringLiteral(" de \"") + nome + u'"') +
           QStringLiteral(" não está cadastrada: ") + onde;
}

} // namespace tavrin
